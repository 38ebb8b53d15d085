// Every playback the sound device hears, each a voice of its own, mixed into the device's buffer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "kit/backend/Audio.hpp"
#include "kit/backend/sound/HandOff.hpp"
#include "kit/backend/sound/ReaderPool.hpp"
#include "kit/backend/sound/Voice.hpp"

namespace kit::backend {

// Decoded and streamed sounds play alike: a voice mixes from its first frame to the end of the sound, then
// again from its first frame for each repeat, at its own gains. Any number play; the loudest
// kMaxHeard are mixed (ties to the newest) and the rest go on in silence, each keeping its place, heard
// again from there when it is among the loudest again.
//
// `mix` runs on the audio thread in real time: it takes no lock, allocates and frees nothing, joins
// nothing and makes no system call but the wake-up of the readers. Starts and stops come in, and voices
// that are done go back, through lock-free hand-off lists; voices are made and let go on the event thread,
// where everything but `mix` and `waitForReadAhead` runs.
class Mixer {
 public:
  static constexpr std::size_t kMaxHeard = ReaderPool::kMaxHeard;
  // A batch with streamed voices is held back at most this long for their first frames, so that they
  // start with the rest of it; a file slower than that starts late, never cut.
  static constexpr std::size_t kJoinWaitFrames = 2048;

  Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;
  // The mixing must be over. Never waits for a read.
  ~Mixer();

  // A voice of `pcm` from frame `first`, heard from the first buffer mixed after the next `commit`. `pcm`
  // must hold at least one frame past `first`. Its `tag` names it when its end is handed back.
  Voice* start(std::shared_ptr<const Pcm> pcm, std::uint64_t first, int loops, double volume, double pan,
               std::uintptr_t tag);
  // The voices started since the last commit are heard from the same buffer on.
  void commit();
  // Silences it from the next buffer; it never ends. The voice is let go once the mixing hands it back.
  static void stop(Voice& voice) { voice.stopAsked.store(true, std::memory_order_release); }
  static void setGains(Voice& voice, double volume, double pan);
  // Frames mixed of it so far, over all its repeats.
  static std::uint64_t mixed(const Voice& voice) { return voice.mixed.load(std::memory_order_acquire); }

  // Lets go of the voices the mixing handed back, appending to `ended` the tags of those that played to
  // their end without being stopped.
  void collect(std::vector<std::uintptr_t>& ended);
  // Whether any voice is still to be handed back or let go.
  bool holdsVoices() const { return owned_ != nullptr; }

  // Writes the sum of every voice heard into `out`, `frames` interleaved stereo frames.
  void mix(std::int16_t* out, std::size_t frames);
  // On the mixing thread, for callers that mix faster than real time (tests, benchmarks): waits until
  // every streamed voice heard has `frames` frames read ahead, or all it will have.
  void waitForReadAhead(std::size_t frames);

 private:
  // The most frames mixed in one pass; a longer buffer is mixed in passes.
  static constexpr std::size_t kChunk = 4096;

  void destroy(Voice* voice);
  bool stillRead(const Voice& voice) const;

  // The audio thread's steps.
  void intake();
  void chooseHeard();
  void retire(Voice* voice, Voice*& retiring);
  bool joinReady() const;
  void mixChunk(std::int16_t* out, std::size_t frames);
  void mixVoice(Voice& voice, std::size_t frames, bool& wakeReaders);

  ReaderPool pool_;
  HandOff<Voice, &Voice::handOff> starting_;
  HandOff<Voice, &Voice::handOff> finished_;

  // The event thread's.
  Voice* pendingFirst_ = nullptr;  // started, not yet committed, newest first
  Voice* pendingLast_ = nullptr;
  Voice* owned_ = nullptr;         // every voice not yet let go
  std::vector<Voice*> lingering_;  // handed back, a reader still inside
  std::uint64_t nextOrder_ = 0;
  bool lanesGiven_ = false;  // since the last commit, so the readers are woken with it

  // The audio thread's.
  Voice* playing_ = nullptr;
  bool joining_ = false;
  std::size_t joinWaited_ = 0;
  std::array<std::int32_t, kChunk * Pcm::kChannels> sum_{};
};

}  // namespace kit::backend
