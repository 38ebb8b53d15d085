// The SDL audio engine: the sound device's callback pulls the mix.
#include "kit/backend/sdl/SdlAudio.hpp"

#include <SDL.h>

#include "kit/backend/sound/MixerAudio.hpp"

namespace kit::backend {

namespace {

// About 23 ms a buffer: short enough that a playback starts within a frame or two of its turn.
constexpr int kBufferFrames = 1024;

class SdlAudio final : public MixerAudio {
 public:
  SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    audioStarted_ = true;
    SDL_AudioSpec want{};
    want.freq = Pcm::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = Pcm::kChannels;
    want.samples = kBufferFrames;
    want.callback = &SdlAudio::fill;
    want.userdata = this;
    // The device is asked for the mixing format exactly; SDL converts when the hardware differs.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
  }

  ~SdlAudio() override {
    // Closing waits for the callback to return: nothing is mixed once the voices start to go.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

 protected:
  bool heard() const override { return device_ != 0; }

 private:
  static void SDLCALL fill(void* self, Uint8* stream, int bytes) {
    static_cast<SdlAudio*>(self)->mix(reinterpret_cast<std::int16_t*>(stream),
                                      std::size_t(bytes) / (Pcm::kChannels * sizeof(std::int16_t)));
  }

  bool audioStarted_ = false;
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace

std::shared_ptr<Audio> makeSdlAudio() { return std::make_shared<SdlAudio>(); }

}  // namespace kit::backend
