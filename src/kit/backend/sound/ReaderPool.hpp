// The few threads that read every streamed voice ahead, and the lanes they read into.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "kit/backend/sound/Lane.hpp"
#include "kit/backend/sound/Wakeup.hpp"

namespace kit::backend {

class Voice;

// A fixed set of reader threads, started once, whatever the number of streamed playbacks: they sleep until
// the mixer wakes them (a lane given to a voice, a ring drained past a quarter) and serve the lane read the
// least far ahead first, a piece at a time. Going away never waits on a read: a reader still in one is
// left to finish it on its own, with what it reads for, and then ends.
class ReaderPool {
 public:
  static constexpr int kReaders = 4;
  static constexpr std::size_t kMaxHeard = 64;
  static constexpr std::size_t kLanes = kMaxHeard + kReaders;
  // A reader reads at most this much at a time, then serves whichever lane is furthest behind.
  static constexpr std::size_t kPiece = Lane::kRingFrames / 4;
  // The mixer wakes the readers when a ring has this much room.
  static constexpr std::size_t kRefill = Lane::kRingFrames / 4;
  // What one lane holds once used: its ring, and about as much in its reader's buffers.
  static constexpr std::size_t kLaneBytes = 2 * Lane::kRingFrames * Pcm::kChannels * sizeof(std::int16_t);

  ReaderPool();
  ReaderPool(const ReaderPool&) = delete;
  ReaderPool& operator=(const ReaderPool&) = delete;
  // Closes the lanes and lets the readers go; never waits for a read.
  ~ReaderPool();

  // Event thread: starts the readers the first time; false when none could start (the reason traced
  // once), so that streamed voices play silent.
  bool start();

  // A free lane given to `voice` from frame `from` of its playback, or none; on the audio thread, or on
  // the event thread for a voice not yet handed to the mixing.
  Lane* take(Voice& voice, std::uint64_t from);
  std::size_t freeLanes() const;
  // Audio thread: the voice of the lane's current turn is let go.
  static void letGo(Lane& lane);
  // Any thread: readers look for work.
  void wake() { core_->work.wake(); }

  // Event thread: whether a reader is still inside the lane's turn `turn` (so its voice must live on).
  static bool holds(const Lane& lane, std::uint64_t turn);
  // Event thread, once the mixing is over: no lane is given to a voice again. Answers the voices a reader
  // is still inside, which the pool then keeps until the last reader is gone.
  std::vector<Voice*> close();

  // For callers that mix faster than real time: bumped whenever a reader has written something.
  Wakeup& filled() { return core_->filled; }

  // Reader threads alive in the process, and a wait for there to be none, every one joined (for tests).
  static int liveReaders();
  static void waitForNoReaders();

 private:
  struct Core {
    std::array<Lane, kLanes> lanes;
    Wakeup work;
    Wakeup filled;
    std::atomic<bool> quit{false};
    std::vector<Voice*> orphans;  // freed with the core
    ~Core();
  };
  struct ReaderState {
    std::atomic<bool> busy{false};   // between looking for a lane and being done with it
    std::atomic<bool> ended{false};  // about to return: a join takes no time
  };
  struct Reader {
    std::thread thread;
    std::shared_ptr<ReaderState> state;
  };

  static void run(const std::shared_ptr<Core>& core, const std::shared_ptr<ReaderState>& state);
  // Joins the readers left in a read by pools gone before that have ended since; with `all`, waits for
  // every one (for tests, whose reads are let go).
  static void joinLeft(bool all);
  static Lane* claim(Core& core, std::uint64_t& turn);
  static void serve(Core& core, Lane& lane, std::uint64_t turn);

  std::shared_ptr<Core> core_;
  std::vector<Reader> readers_;
  bool started_ = false;
  bool closed_ = false;
};

}  // namespace kit::backend
