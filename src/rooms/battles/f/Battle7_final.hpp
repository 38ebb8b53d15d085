// Words with Oburu after duel 7; its last click leads to the closing scene.
#pragma once

#include "rooms/DialogueScene.hpp"

namespace rooms::battles::f {

class Battle7_final final : public rooms::DialogueScene {
 public:
  Battle7_final();
};

}  // namespace rooms::battles::f
