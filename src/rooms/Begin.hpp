// Opening scene: Duziz, the old player, cannot wait for the tournament.
#pragma once

#include "rooms/DialogueScene.hpp"

namespace rooms {

class Begin final : public rooms::DialogueScene {
 public:
  Begin();
};

}  // namespace rooms
