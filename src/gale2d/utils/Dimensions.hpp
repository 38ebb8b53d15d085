// The size of a picture in whole pixels, answered as a new record at each call.
#pragma once

#include <cstdint>

namespace gale2d::utils {

struct Dimensions {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

}  // namespace gale2d::utils
