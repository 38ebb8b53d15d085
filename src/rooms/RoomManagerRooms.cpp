// Which class each room of the game is: the one place where a room joins the game.
#include "rooms/Begin.hpp"
#include "rooms/Begin1.hpp"
#include "rooms/Credits.hpp"
#include "rooms/End.hpp"
#include "rooms/Level.hpp"
#include "rooms/Logo.hpp"
#include "rooms/Menu.hpp"
#include "rooms/MyLogo.hpp"
#include "rooms/Registration.hpp"
#include "rooms/RoomManager.hpp"
#include "rooms/battles/a/Battle1.hpp"
#include "rooms/battles/a/Battle2.hpp"
#include "rooms/battles/a/Battle3.hpp"
#include "rooms/battles/a/Battle4.hpp"
#include "rooms/battles/a/Battle5.hpp"
#include "rooms/battles/a/Battle6.hpp"
#include "rooms/battles/a/Battle7.hpp"
#include "rooms/battles/f/Battle1_final.hpp"
#include "rooms/battles/f/Battle2_final.hpp"
#include "rooms/battles/f/Battle3_final.hpp"
#include "rooms/battles/f/Battle4_final.hpp"
#include "rooms/battles/f/Battle5_final.hpp"
#include "rooms/battles/f/Battle6_final.hpp"
#include "rooms/battles/f/Battle7_final.hpp"

namespace rooms {

// Builds a new object on every call and caches nothing, so repeated calls for one value give
// separate rooms; the object kept for a value is whichever one is stored in `roomMap`.
std::shared_ptr<Room> RoomManager::newRoom(Rooms value) {
  switch (value) {
    case Rooms::menu:
      return std::make_shared<Menu>();
    // Only this case builds a Level, the type of RoomManager's `game`; a second call here gives a
    // different Level from any already held.
    case Rooms::game:
      return std::make_shared<Level>();
    case Rooms::begin:
      return std::make_shared<Begin>();
    case Rooms::begin1:
      return std::make_shared<Begin1>();
    case Rooms::registration:
      return std::make_shared<Registration>();
    // Greetings come from battles::a and the talks after a duel from battles::f, paired by number,
    // e.g. battle3 and battle3_final.
    case Rooms::battle1:
      return std::make_shared<battles::a::Battle1>();
    case Rooms::battle1_final:
      return std::make_shared<battles::f::Battle1_final>();
    case Rooms::battle2:
      return std::make_shared<battles::a::Battle2>();
    case Rooms::battle2_final:
      return std::make_shared<battles::f::Battle2_final>();
    case Rooms::battle3:
      return std::make_shared<battles::a::Battle3>();
    case Rooms::battle3_final:
      return std::make_shared<battles::f::Battle3_final>();
    case Rooms::battle4:
      return std::make_shared<battles::a::Battle4>();
    case Rooms::battle4_final:
      return std::make_shared<battles::f::Battle4_final>();
    case Rooms::battle5:
      return std::make_shared<battles::a::Battle5>();
    case Rooms::battle5_final:
      return std::make_shared<battles::f::Battle5_final>();
    case Rooms::battle6:
      return std::make_shared<battles::a::Battle6>();
    case Rooms::battle6_final:
      return std::make_shared<battles::f::Battle6_final>();
    case Rooms::battle7:
      return std::make_shared<battles::a::Battle7>();
    case Rooms::battle7_final:
      return std::make_shared<battles::f::Battle7_final>();
    case Rooms::logo:
      return std::make_shared<Logo>();
    case Rooms::mylogo:
      return std::make_shared<MyLogo>();
    case Rooms::end:
      return std::make_shared<End>();
    case Rooms::credits:
      return std::make_shared<Credits>();
  }
  // Reached only for a value outside the named ones, such as an out-of-range cast; a new Rooms
  // value without a case here yields null.
  return nullptr;
}

}  // namespace rooms
