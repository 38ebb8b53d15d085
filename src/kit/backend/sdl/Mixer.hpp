// Every playback the sound device hears, each a voice of its own, mixed into the device's buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "kit/backend/Audio.hpp"

namespace kit::backend {

// Decoded and streamed sounds play alike: a voice mixes from its first frame to the end of the sound, then
// again from its first frame for each repeat, at its own gains. A streamed voice reads ahead on a thread of
// its own into a small ring, so mixing never waits on a file: a read that stalls is a gap in that voice
// alone (it is late, not cut), and a file that can no longer give its sound is silence to the end.
// `mix` runs on the audio thread, everything else on the event thread.
class Mixer {
 public:
  class Voice;
  // Called on the audio thread once the last frame of the last repeat has been mixed.
  using Ended = std::function<void()>;

  // Frames a streamed voice reads ahead: about 0.37 s, a dozen device buffers.
  static constexpr std::size_t kRingFrames = 1 << 14;

  Mixer() = default;
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;
  // Stops every voice and waits for their readers.
  ~Mixer();

  // A voice of `pcm` from frame `first`, heard from the first buffer mixed after the next `commit`.
  // `pcm` must hold at least one frame past `first`.
  std::shared_ptr<Voice> start(std::shared_ptr<const Pcm> pcm, std::uint64_t first, int loops, double volume,
                               double pan, Ended ended);
  // The voices started since the last commit are heard from the same buffer on.
  void commit();
  // Silences it at once; it never ends.
  void stop(const std::shared_ptr<Voice>& voice);
  static void setGains(Voice& voice, double volume, double pan);
  // Frames mixed of it so far, over all its repeats.
  static std::uint64_t mixed(const Voice& voice);

  // Writes the sum of every voice into `out`, `frames` interleaved stereo frames of the mixing format.
  void mix(std::int16_t* out, std::size_t frames);
  // On the mixing thread, for callers that mix faster than real time (tests, benchmarks): waits until
  // every streamed voice has `frames` frames read ahead, or all it will have.
  void waitForReadAhead(std::size_t frames);

 private:
  std::mutex mutex_;  // the voices, between the event thread and the audio thread
  std::vector<std::shared_ptr<Voice>> voices_;
  std::vector<std::shared_ptr<Voice>> starting_;  // the event thread's own
  std::vector<std::int32_t> sum_;
};

}  // namespace kit::backend
