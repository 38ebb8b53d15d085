// Greeting before duel 5, against Ordok; its last click opens the duel.
#pragma once

#include "rooms/DialogueScene.hpp"

namespace rooms::battles::a {

class Battle5 final : public rooms::DialogueScene {
 public:
  Battle5();
};

}  // namespace rooms::battles::a
