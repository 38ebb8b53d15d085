// The audio engine that mixes every playback itself: whoever pulls the mix (the sound device's callback,
// a test, a benchmark) hears them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "kit/backend/Audio.hpp"
#include "kit/backend/sound/Mixer.hpp"

namespace kit::backend {

// Each playback is a voice of the mixer, decoded and streamed alike, from the frame of its start position.
// Its position is what the mixer has taken from it, so it follows what is heard even when the device runs
// slower or faster than the clock; its end is reported on the first turn after its last frame is mixed.
class MixerAudio : public Audio {
 public:
  // Called from the thread that pulls the mix: the next `frames` frames heard.
  void mix(std::int16_t* out, std::size_t frames) { mixer_.mix(out, frames); }
  // For callers that mix faster than real time: waits until every streamed voice heard has `frames`
  // frames read ahead, or all it will have.
  void waitForReadAhead(std::size_t frames) { mixer_.waitForReadAhead(frames); }

 protected:
  // Whether a pulled mix is heard; false leaves playbacks to the clock.
  virtual bool heard() const { return true; }

  bool begin(const std::shared_ptr<Channel>& playback) override;
  void begunTogether() override { mixer_.commit(); }
  void volumeChanged(Channel& channel) override;
  void halted(Channel& channel) override;
  std::optional<std::uint64_t> mixedFrames(const Channel& channel) const override;
  void collect() override;
  bool awaitsReports() const override { return mixer_.holdsVoices(); }

 private:
  struct Playing {
    std::shared_ptr<Channel> owner;
    Voice* voice;
  };

  const Playing* voiceOf(const Channel& channel) const;

  Mixer mixer_;
  int nextId_ = 0;
  // The playbacks the mixer plays, by their voice number, until their end is handed out or they stop.
  std::unordered_map<int, Playing> voices_;
  std::vector<std::uintptr_t> ended_;
};

}  // namespace kit::backend
