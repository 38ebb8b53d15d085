// The timer module: frame time and the clock.
#pragma once

namespace gale2d::utils {

class GaleTimer {};

}  // namespace gale2d::utils
