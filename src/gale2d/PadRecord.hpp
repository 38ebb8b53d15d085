// The last known state of one game pad.
#pragma once

#include <cstdint>
#include <vector>

namespace gale2d {

struct PadRecord {
  std::vector<bool> buttons = std::vector<bool>(20, false);
  std::vector<std::int32_t> axes = std::vector<std::int32_t>(4, 0);
  std::int32_t axisCount = 0;
};

}  // namespace gale2d
