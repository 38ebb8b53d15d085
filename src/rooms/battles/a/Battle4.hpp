// Greeting before duel 4, against Nodo; its last click opens the duel.
#pragma once

#include "rooms/DialogueScene.hpp"

namespace rooms::battles::a {

class Battle4 final : public rooms::DialogueScene {
 public:
  Battle4();
};

}  // namespace rooms::battles::a
