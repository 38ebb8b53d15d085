// One playback as the mixer sees it: what it plays, its gains, and how far it has got.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "kit/backend/Audio.hpp"

namespace kit::backend {

class Lane;

// Made and let go on the event thread; in between, the audio thread owns its progress. The gains and the
// stop go in, the frames mixed come out, through atomics; everything else is one thread's at a time,
// handed over through the mixer's hand-off lists.
class Voice {
 public:
  Voice(std::shared_ptr<const Pcm> pcm, std::uint64_t first, int loops, std::uint64_t order,
        std::uintptr_t tag)
      : pcm(std::move(pcm)),
        first(first),
        passFrames(this->pcm->frames - first),
        // In 64 bits: INT_MAX repeats of a long sound still fit, and never end in anyone's lifetime.
        total(passFrames * (std::uint64_t(loops) + 1)),
        order(order),
        tag(tag) {}
  Voice(const Voice&) = delete;
  Voice& operator=(const Voice&) = delete;

  bool streamed() const { return pcm->stream != nullptr; }

  const std::shared_ptr<const Pcm> pcm;
  const std::uint64_t first;       // the frame of the sound each pass starts at
  const std::uint64_t passFrames;  // frames of one pass
  const std::uint64_t total;       // frames of every pass together
  const std::uint64_t order;       // later starts have larger numbers
  const std::uintptr_t tag;        // the engine's name for it

  // Fixed-point gains, set by the event thread at any time.
  std::atomic<std::int32_t> leftGain{0};
  std::atomic<std::int32_t> rightGain{0};
  std::atomic<bool> stopAsked{false};
  // Frames mixed so far, heard or not; what the event thread reads as the position.
  std::atomic<std::uint64_t> mixed{0};

  // ---- the audio thread's, until it hands the voice back ----
  std::uint64_t done = 0;
  Voice* next = nullptr;  // in the mixer's list of voices that play
  bool heard = false;
  bool chosen = false;         // scratch, while the loudest are chosen
  std::uint64_t loudness = 0;  // scratch: its gains as they were when the loudest were chosen
  bool ended = false;          // handed back at its natural end rather than stopped
  bool joining = false;        // held back to start with the streamed voices begun with it
  bool readerless = false;     // streamed with no reader to read it: silence with its timing
  Lane* lane = nullptr;        // the ring a streamed voice is heard from, while heard
  std::uint64_t laneTurn = 0;  // which of the lane's turns was this voice's
  // Read by the event thread once the voice is handed back: whether its lane has let go of it.
  Lane* lastLane = nullptr;
  std::uint64_t lastLaneTurn = 0;

  // ---- links for the hand-off lists (one at a time) and the event thread's own list ----
  Voice* handOff = nullptr;
  Voice* ownedPrev = nullptr;
  Voice* ownedNext = nullptr;
};

}  // namespace kit::backend
