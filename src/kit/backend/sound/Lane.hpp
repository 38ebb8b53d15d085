// A ring a streamed voice is heard from, filled ahead by the readers and emptied by the mixer.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "kit/backend/Audio.hpp"

namespace kit::backend {

class Voice;

// There are a fixed number, one for each voice that may be heard and one more for each reader that may be
// stuck in a read, so a heard voice always finds one. A lane serves one voice at a time, a turn each; its
// state word says whose turn and who holds it:
//   Free      -> Taking     a thread gives it to a voice (a new turn): the audio thread to a voice it
//                           hears, or the event thread to a streamed voice it starts, so that its first
//                           frames are read before it is first mixed
//   Taking    -> Active     ... once the lane's fields are the voice's
//   Active    -> Reading    a reader takes it to read a piece into the ring
//   Reading   -> Active     the reader gives it back
//   Active    -> Free       the audio thread lets the voice go
//   Reading   -> Abandoned  ... while a reader is in it: the reader frees it when its read returns
// Nobody waits for anybody: a reader stuck in a read holds its lane, and the voice it reads for, no more.
class Lane {
 public:
  enum Kind : std::uint64_t { Free = 0, Active = 1, Reading = 2, Abandoned = 3, Taking = 4 };
  static constexpr std::size_t kRingFrames = 1 << 14;  // about 0.37 s

  static std::uint64_t state(std::uint64_t turn, Kind kind) { return turn << 3 | kind; }
  static std::uint64_t turnOf(std::uint64_t state) { return state >> 3; }
  static Kind kindOf(std::uint64_t state) { return Kind(state & 7); }

  std::atomic<std::uint64_t> word{state(0, Free)};

  // Written by the thread that takes the lane while it is Taking, read by a reader that holds it.
  Voice* voice = nullptr;
  std::uint64_t from = 0;  // the frame of the playback the ring's first frame is

  // Frames written into the ring and taken from it since `from`; the ring holds written - taken.
  std::atomic<std::uint64_t> written{0};
  std::atomic<std::uint64_t> taken{0};
  // Nothing more will be written: the playback is all in, or its file stopped giving it.
  std::atomic<bool> over{false};
  std::atomic<bool> broken{false};

  std::size_t ready() const {
    return std::size_t(written.load(std::memory_order_acquire) - taken.load(std::memory_order_relaxed));
  }
  const std::int16_t* at(std::uint64_t frame) const {
    return ring.get() + (frame % kRingFrames) * Pcm::kChannels;
  }

  // ---- a reader's, while it holds the lane ----
  std::unique_ptr<std::int16_t[]> ring;  // made by the first reader that needs it, kept after
  std::unique_ptr<Pcm::Reader> reader;
  // Also read by readers looking for work, to tell a lane just given from one read ahead.
  std::atomic<std::uint64_t> readerTurn{~std::uint64_t(0)};
  std::uint64_t readAt = 0;    // the frame of the playback the next read gives
  std::uint64_t passLeft = 0;  // frames `reader` still gives in its pass
};

}  // namespace kit::backend
