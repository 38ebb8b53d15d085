// Words with Nodo after duel 4; its last click leads to the greeting of duel 5.
#pragma once

#include "rooms/DialogueScene.hpp"

namespace rooms::battles::f {

class Battle4_final final : public rooms::DialogueScene {
 public:
  Battle4_final();
};

}  // namespace rooms::battles::f
