// The seven post-duel scenes, one of which follows a duel; each is also the name of its room.
#pragma once

#include <optional>
#include <string>

namespace rooms {

enum class Battles {
  battle1_final,
  battle2_final,
  battle3_final,
  battle4_final,
  battle5_final,
  battle6_final,
  battle7_final,
};

std::string battleName(Battles battle);
// The value of that name; none for any other text.
std::optional<Battles> battleFromName(const std::string& name);

}  // namespace rooms
