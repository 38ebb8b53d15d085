// The image module.
#pragma once

namespace gale2d::utils {

class GaleImage {};

}  // namespace gale2d::utils
