// Wires the game into the framework's callbacks and owns the overlay sprite the fade is painted on.
#pragma once

#include <memory>

#include "kit/display/Sprite.hpp"

namespace rooms {
class RoomManager;
}

class Main {
 public:
  Main() = default;
  virtual ~Main() = default;

  // The overlay above the framework's canvas; none until the game's load has run.
  inline static std::shared_ptr<kit::display::Sprite> s;

  static void main();

  // The room manager the game callbacks forward to; none before the game's load. For tools that
  // watch a running game (tests, benchmarks); the game itself never asks.
  static std::shared_ptr<rooms::RoomManager> roomManager() { return *slot_; }

  // Forgets the game's state: the overlay, the room manager, the sound registry, the duel's pictures and
  // the art scale, so that the next `main` starts from nothing. For tests: the program never resets.
  static void reset();

 private:
  inline static std::shared_ptr<std::shared_ptr<rooms::RoomManager>> slot_ =
      std::make_shared<std::shared_ptr<rooms::RoomManager>>();
};
