// Greeting before duel 1, against Sake; its last click opens the duel.
#pragma once

#include "rooms/DialogueScene.hpp"

namespace rooms::battles::a {

class Battle1 final : public rooms::DialogueScene {
 public:
  Battle1();
};

}  // namespace rooms::battles::a
