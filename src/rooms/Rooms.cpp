// Room values and their names.
#include "rooms/Rooms.hpp"

namespace rooms {

namespace {
// Indexed by the enum's integer value, so the order must match Rooms exactly; e.g. Rooms::logo is
// 19 and names[19] is "logo".
const std::array<const char*, 23> names = {
    "menu",          "game",    "begin",         "begin1",  "registration",  "battle1",
    "battle1_final", "battle2", "battle2_final", "battle3", "battle3_final", "battle4",
    "battle4_final", "battle5", "battle5_final", "battle6", "battle6_final", "battle7",
    "battle7_final", "logo",    "mylogo",        "end",     "credits"};
}  // namespace

// at() throws std::out_of_range for a value past the 23 names.
std::string roomName(Rooms room) { return names.at(std::size_t(room)); }

// A linear scan; the names are distinct, so the first match is the only one.
std::optional<Rooms> roomFromName(const std::string& name) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (name == names[i]) return Rooms(i);
  }
  return std::nullopt;
}

}  // namespace rooms
