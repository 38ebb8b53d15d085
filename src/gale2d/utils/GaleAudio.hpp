// The audio module: sounds played as sources.
#pragma once

namespace gale2d::utils {

class GaleAudio {};

}  // namespace gale2d::utils
