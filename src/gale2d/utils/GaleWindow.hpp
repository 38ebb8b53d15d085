// The window module.
#pragma once

namespace gale2d::utils {

class GaleWindow {};

}  // namespace gale2d::utils
