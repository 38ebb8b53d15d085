// Sound through SDL_mixer: one mixer channel per playback; silent, clock-timed, when no device opens.
#pragma once

#include <memory>

#include "kit/backend/Audio.hpp"

namespace kit::backend {

std::shared_ptr<Audio> makeSdlAudio();

}  // namespace kit::backend
