// The event module: the framework's event queue and quitting.
#pragma once

namespace gale2d::utils {

class GaleEvent {};

}  // namespace gale2d::utils
