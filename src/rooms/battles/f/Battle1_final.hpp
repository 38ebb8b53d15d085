// Words with Sake after duel 1; its last click leads to the greeting of duel 2.
#pragma once

#include "rooms/DialogueScene.hpp"

namespace rooms::battles::f {

class Battle1_final final : public rooms::DialogueScene {
 public:
  Battle1_final();
};

}  // namespace rooms::battles::f
