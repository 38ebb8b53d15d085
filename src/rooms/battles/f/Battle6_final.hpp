// Words with Kyoske after duel 6; its last click leads to the greeting of duel 7.
#pragma once

#include "rooms/DialogueScene.hpp"

namespace rooms::battles::f {

class Battle6_final final : public rooms::DialogueScene {
 public:
  Battle6_final();
};

}  // namespace rooms::battles::f
