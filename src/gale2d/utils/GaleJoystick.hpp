// The joystick module: game-pad queries.
#pragma once

namespace gale2d::utils {

class GaleJoystick {};

}  // namespace gale2d::utils
