// Greeting before duel 7, against Oburu; its last click opens the duel.
#pragma once

#include "rooms/DialogueScene.hpp"

namespace rooms::battles::a {

class Battle7 final : public rooms::DialogueScene {
 public:
  Battle7();
};

}  // namespace rooms::battles::a
