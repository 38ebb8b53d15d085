// The real window: SDL2 video, input and timing.
#pragma once

#include <memory>

#include "kit/backend/Backend.hpp"

namespace kit::backend {

std::unique_ptr<Backend> makeSdlBackend();

// The conventional key code for an SDL key, or 0 for a key without one. Letters and digits that the
// layout gives other characters are found by their scancode.
int keyCodeFromSdl(int sdlKeycode, int sdlScancode = 0);

}  // namespace kit::backend
