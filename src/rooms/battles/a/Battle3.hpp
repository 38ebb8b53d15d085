// Greeting before duel 3, against Osoka; its last click opens the duel.
#pragma once

#include "rooms/DialogueScene.hpp"

namespace rooms::battles::a {

class Battle3 final : public rooms::DialogueScene {
 public:
  Battle3();
};

}  // namespace rooms::battles::a
