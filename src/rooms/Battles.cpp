// Post-duel scene values and their names.
#include "rooms/Battles.hpp"

#include <array>

namespace rooms {

namespace {
// In the enum's order, so Battles(i) and names[i] name the same scene.
const std::array<const char*, 7> names = {"battle1_final", "battle2_final", "battle3_final", "battle4_final",
                                          "battle5_final", "battle6_final", "battle7_final"};
}  // namespace

// at() throws std::out_of_range for a value outside the seven.
std::string battleName(Battles battle) { return names.at(std::size_t(battle)); }

std::optional<Battles> battleFromName(const std::string& name) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Only an exact, case-sensitive match counts.
    if (name == names[i]) return Battles(i);
  }
  return std::nullopt;
}

}  // namespace rooms
