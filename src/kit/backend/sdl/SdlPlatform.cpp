// The SDL back end, audio engine and decoder installed into the kit together.
#include "kit/backend/sdl/SdlPlatform.hpp"

#include "kit/Lib.hpp"
#include "kit/backend/Audio.hpp"
#include "kit/backend/sdl/EndingSignals.hpp"
#include "kit/backend/sdl/SdlAudio.hpp"
#include "kit/backend/sdl/SdlBackend.hpp"
#include "kit/backend/sound/WavDecoder.hpp"

namespace kit::backend {

void useSdl() {
  endOnSignals();
  Lib::useBackend(makeSdlBackend());
  useAudioMaker(makeSdlAudio);
  useSoundDecoder(decodeSound);
}

}  // namespace kit::backend
