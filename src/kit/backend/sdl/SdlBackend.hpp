// The real window: SDL2 video, input and timing behind the back-end seam.
#pragma once

#include <memory>

#include "kit/backend/Backend.hpp"

namespace kit::backend {

std::unique_ptr<Backend> makeSdlBackend();

}  // namespace kit::backend
