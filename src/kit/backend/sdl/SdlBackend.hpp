// The real window: SDL2 video, input and timing.
#pragma once

#include <memory>

#include "kit/backend/Backend.hpp"

namespace kit::backend {

std::unique_ptr<Backend> makeSdlBackend();

// The conventional key code for an SDL key, or 0 for a key without one.
int keyCodeFromSdl(int sdlKeycode);

}  // namespace kit::backend
