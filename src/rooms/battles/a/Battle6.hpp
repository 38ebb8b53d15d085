// Greeting before duel 6, against Kyoske; its last click opens the duel.
#pragma once

#include "rooms/DialogueScene.hpp"

namespace rooms::battles::a {

class Battle6 final : public rooms::DialogueScene {
 public:
  Battle6();
};

}  // namespace rooms::battles::a
