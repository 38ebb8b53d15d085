// Greeting before duel 2, against Gaku; its last click opens the duel.
#pragma once

#include "rooms/DialogueScene.hpp"

namespace rooms::battles::a {

class Battle2 final : public rooms::DialogueScene {
 public:
  Battle2();
};

}  // namespace rooms::battles::a
