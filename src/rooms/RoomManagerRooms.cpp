// Which class each room of the game is: the one place where a room joins the game.
#include "rooms/Level.hpp"
#include "rooms/RoomManager.hpp"

namespace rooms {

std::shared_ptr<Room> RoomManager::newRoom(Rooms value) {
  switch (value) {
    case Rooms::game:
      return std::make_shared<Level>();
    default:
      return nullptr;
  }
}

}  // namespace rooms
