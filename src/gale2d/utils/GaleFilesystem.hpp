// The file-system module: the game's way to read and write its files.
#pragma once

namespace gale2d::utils {

class GaleFilesystem {};

}  // namespace gale2d::utils
