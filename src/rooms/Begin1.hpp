// Two boys argue over the strongest Korvel player while Duziz listens.
#pragma once

#include "rooms/DialogueScene.hpp"

namespace rooms {

class Begin1 final : public rooms::DialogueScene {
 public:
  Begin1();
};

}  // namespace rooms
