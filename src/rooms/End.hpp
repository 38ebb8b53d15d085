// Closing scene: Duziz looks back on the tournament and ahead to one last adventure.
#pragma once

#include "rooms/DialogueScene.hpp"

namespace rooms {

class End final : public rooms::DialogueScene {
 public:
  End();
};

}  // namespace rooms
