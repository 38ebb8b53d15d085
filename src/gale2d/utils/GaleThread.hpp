// The thread module; the framework runs on one thread.
#pragma once

namespace gale2d::utils {

class GaleThread {};

}  // namespace gale2d::utils
