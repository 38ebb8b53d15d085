// Random input and a room walk for long runs of the whole game.
#include "support/RandomPlayer.hpp"

#include "Main.hpp"
#include "rooms/RoomManager.hpp"
#include "rooms/Rooms.hpp"
#include "support/Harness.hpp"

namespace testkit {

void RandomPlayer::frame() {
  auto& input = h_.input();
  // At every multiple of `roomFrames_`, turn = frames / roomFrames_ picks room turn mod the room
  // count. Even turns use changeRoom and odd turns use setRoom. For example, with roomFrames_ =
  // 200, frame 400 gives turn 2 and changeRoom.
  if (frames % roomFrames_ == 0) {
    const auto manager = Main::roomManager();
    // Before the program has a room manager, the turn is skipped and not counted.
    if (manager) {
      const auto turn = frames / roomFrames_;
      const auto name = rooms::roomName(rooms::allRooms[std::size_t(turn) % rooms::allRooms.size()]);
      if (turn % 2 == 0) {
        manager->changeRoom(name);
      } else {
        manager->setRoom(name);
      }
      ++roomChanges;
    }
  }
  // Anywhere on the stage and a little outside it, where a careless pointer also goes.
  const double x = below(840) - 20;
  const double y = below(520) - 20;
  // Of 16 equally likely cases, 3 click and cases 3 to 7 give one action each. The remaining 8
  // send nothing, so about half the frames have no input.
  switch (below(16)) {
    case 0:
    case 1:
    case 2:
      input.click(x, y);
      ++clicks;
      break;
    case 3:
      input.mouseMove(x, y);
      break;
    case 4:
      input.mouseDown(x, y,
                      below(3) == 0 ? kit::backend::HeadlessBackend::Button::Right
                                    : kit::backend::HeadlessBackend::Button::Left);
      break;
    case 5:
      input.mouseUp(x, y,
                    below(3) == 0 ? kit::backend::HeadlessBackend::Button::Right
                                  : kit::backend::HeadlessBackend::Button::Left);
      break;
    case 6:
      // Each call either releases the held key or presses a new one (code 8..222), so at most one
      // key is ever held. `keys` counts presses only.
      if (heldKey_ >= 0) {
        input.keyUp(heldKey_);
        heldKey_ = -1;
      } else {
        heldKey_ = 8 + below(215);
        input.keyDown(heldKey_);
        ++keys;
      }
      break;
    case 7:
      // The wheel moves by -3 to 3, and 0 is included.
      input.wheel(below(7) - 3);
      ++wheels;
      break;
    default:
      break;
  }
  // The input queued above is handled in this step.
  h_.frames(1);
  ++frames;
}

}  // namespace testkit
