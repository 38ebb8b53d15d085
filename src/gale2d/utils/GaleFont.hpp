// The font module.
#pragma once

namespace gale2d::utils {

class GaleFont {};

}  // namespace gale2d::utils
