// The mouse module: pointer position, buttons and cursor.
#pragma once

namespace gale2d::utils {

class GaleMouse {};

}  // namespace gale2d::utils
