// Words with Ordok after duel 5; its last click leads to the greeting of duel 6.
#pragma once

#include "rooms/DialogueScene.hpp"

namespace rooms::battles::f {

class Battle5_final final : public rooms::DialogueScene {
 public:
  Battle5_final();
};

}  // namespace rooms::battles::f
