// The font module: the framework's place for fonts, with no operations of its own (the graphics module
// makes fonts and makes one current).
#pragma once

namespace gale2d::utils {

class GaleFont {};

}  // namespace gale2d::utils
