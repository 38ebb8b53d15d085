// The math module.
#pragma once

namespace gale2d::utils {

class GaleMath {};

}  // namespace gale2d::utils
