// SDL's keys as the conventional key codes the framework names.
#pragma once

namespace kit::backend {

// The conventional key code for an SDL key, or 0 for a key without one. Letters and digits that the
// layout gives other characters are found by their scancode.
int keyCodeFromSdl(int sdlKeycode, int sdlScancode = 0);

}  // namespace kit::backend
