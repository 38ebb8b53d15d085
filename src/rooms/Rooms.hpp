// The 23 rooms of the game; a room is asked for by the same word as a text.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace rooms {

enum class Rooms {
  menu,
  game,
  begin,
  begin1,
  registration,
  battle1,
  battle1_final,
  battle2,
  battle2_final,
  battle3,
  battle3_final,
  battle4,
  battle4_final,
  battle5,
  battle5_final,
  battle6,
  battle6_final,
  battle7,
  battle7_final,
  logo,
  mylogo,
  end,
  credits,
};

// Every value, in enumeration order.
inline constexpr std::array<Rooms, 23> allRooms = {
    Rooms::menu,          Rooms::game,    Rooms::begin,         Rooms::begin1,
    Rooms::registration,  Rooms::battle1, Rooms::battle1_final, Rooms::battle2,
    Rooms::battle2_final, Rooms::battle3, Rooms::battle3_final, Rooms::battle4,
    Rooms::battle4_final, Rooms::battle5, Rooms::battle5_final, Rooms::battle6,
    Rooms::battle6_final, Rooms::battle7, Rooms::battle7_final, Rooms::logo,
    Rooms::mylogo,        Rooms::end,     Rooms::credits,
};

std::string roomName(Rooms room);
// The first value whose name equals `name`; none for a name of no room.
std::optional<Rooms> roomFromName(const std::string& name);

}  // namespace rooms
