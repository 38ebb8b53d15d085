// Volume and pan of one playback.
#pragma once

namespace kit::media {

struct SoundTransform {
  double volume = 1;
  double pan = 0;
};

}  // namespace kit::media
