// Duziz signs up for the tournament and is sent to the first opponent.
#pragma once

#include "rooms/DialogueScene.hpp"

namespace rooms {

class Registration final : public rooms::DialogueScene {
 public:
  Registration();
};

}  // namespace rooms
