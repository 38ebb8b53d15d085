// Words with Osoka after duel 3; its last click leads to the greeting of duel 4.
#pragma once

#include "rooms/DialogueScene.hpp"

namespace rooms::battles::f {

class Battle3_final final : public rooms::DialogueScene {
 public:
  Battle3_final();
};

}  // namespace rooms::battles::f
