// Words with Gaku after duel 2; its last click leads to the greeting of duel 3.
#pragma once

#include "rooms/DialogueScene.hpp"

namespace rooms::battles::f {

class Battle2_final final : public rooms::DialogueScene {
 public:
  Battle2_final();
};

}  // namespace rooms::battles::f
