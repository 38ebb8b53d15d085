// The physics module; the desktop framework offers no physics.
#pragma once

namespace gale2d::utils {

class GalePhysics {};

}  // namespace gale2d::utils
