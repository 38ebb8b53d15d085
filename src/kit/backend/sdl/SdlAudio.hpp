// Sound through SDL's audio device, every playback a voice of our own mixer; silent, clock-timed, when no
// device opens.
#pragma once

#include <memory>

#include "kit/backend/Audio.hpp"

namespace kit::backend {

std::shared_ptr<Audio> makeSdlAudio();

}  // namespace kit::backend
