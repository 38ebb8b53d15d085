// Reader threads that fill the lanes of streamed voices, by need, with no timer and no wait on a read.
#include "kit/backend/sound/ReaderPool.hpp"

#include <algorithm>
#include <exception>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <utility>

#include "kit/Lib.hpp"
#include "kit/backend/sound/Voice.hpp"

namespace kit::backend {

namespace {

std::atomic<int> live{0};
Wakeup liveChanged;

// Readers still in a read when their pool went, joined once they have ended. Never destroyed: at the
// program's end one may still be stuck, and is left to end with the process.
struct LeftReaders {
  std::mutex mutex;
  std::vector<std::pair<std::thread, std::shared_ptr<std::atomic<bool>>>> threads;
};
LeftReaders& leftReaders() {
  static auto& left = *new LeftReaders;
  return left;
}

// Sets the lane's kind from `from` to `to` within its current turn; false when it is not `from`.
bool change(Lane& lane, std::uint64_t turn, Lane::Kind from, Lane::Kind to) {
  std::uint64_t expected = Lane::state(turn, from);
  return lane.word.compare_exchange_strong(expected, Lane::state(turn, to), std::memory_order_acq_rel,
                                           std::memory_order_acquire);
}

}  // namespace

ReaderPool::Core::~Core() {
  for (Lane& lane : lanes)
    if (lane.ring) countStreamingBytes(-std::ptrdiff_t(kLaneBytes));
  for (Voice* voice : orphans) delete voice;
}

ReaderPool::ReaderPool() : core_(std::make_shared<Core>()) {}

std::vector<Voice*> ReaderPool::close() {
  // A lane in a read is abandoned, the others freed, so a reader that is not in a read now will never
  // start one.
  std::vector<Voice*> stillRead;
  if (closed_) return stillRead;
  closed_ = true;
  for (Lane& lane : core_->lanes) {
    for (;;) {
      const std::uint64_t word = lane.word.load(std::memory_order_acquire);
      const std::uint64_t turn = Lane::turnOf(word);
      const Lane::Kind kind = Lane::kindOf(word);
      if (kind == Lane::Free) break;
      if (kind == Lane::Abandoned) {
        stillRead.push_back(lane.voice);
        break;
      }
      if (change(lane, turn, kind, kind == Lane::Reading ? Lane::Abandoned : Lane::Free)) continue;
    }
  }
  core_->orphans.insert(core_->orphans.end(), stillRead.begin(), stillRead.end());
  return stillRead;
}

ReaderPool::~ReaderPool() {
  close();
  core_->quit.store(true, std::memory_order_release);
  core_->work.wake();
  for (Reader& reader : readers_) {
    // A reader still in a read is left to finish it; it holds the core, and ends after.
    if (reader.state->busy.load(std::memory_order_acquire)) {
      std::lock_guard lock(leftReaders().mutex);
      leftReaders().threads.emplace_back(
          std::move(reader.thread), std::shared_ptr<std::atomic<bool>>(reader.state, &reader.state->ended));
    } else {
      reader.thread.join();
    }
  }
  joinLeft(false);
}

void ReaderPool::joinLeft(bool all) {
  std::vector<std::thread> ending;
  {
    std::lock_guard lock(leftReaders().mutex);
    auto& threads = leftReaders().threads;
    for (auto it = threads.begin(); it != threads.end();) {
      if (all || it->second->load(std::memory_order_acquire)) {
        ending.push_back(std::move(it->first));
        it = threads.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (std::thread& thread : ending) thread.join();
}

bool ReaderPool::start() {
  if (started_) return !readers_.empty();
  started_ = true;
  joinLeft(false);
  try {
    for (int i = 0; i < kReaders; ++i) {
      auto state = std::make_shared<ReaderState>();
      readers_.push_back({std::thread([core = core_, state] { run(core, state); }), state});
    }
  } catch (const std::exception& e) {
    // Fewer readers serve all the same; none leaves streamed sounds silent, each with its timing.
    if (readers_.empty())
      Lib::trace("Streamed sounds play silent: could not start a thread to read them (" +
                 std::string(e.what()) + ")");
  }
  return !readers_.empty();
}

Lane* ReaderPool::take(Voice& voice, std::uint64_t from) {
  for (Lane& lane : core_->lanes) {
    std::uint64_t word = lane.word.load(std::memory_order_acquire);
    if (Lane::kindOf(word) != Lane::Free) continue;
    const std::uint64_t turn = Lane::turnOf(word) + 1;
    // The event thread and the audio thread may both be taking lanes: the one that moves it out of Free
    // has it.
    if (!lane.word.compare_exchange_strong(word, Lane::state(turn, Lane::Taking), std::memory_order_acquire,
                                           std::memory_order_relaxed))
      continue;
    lane.voice = &voice;
    lane.from = from;
    lane.written.store(0, std::memory_order_relaxed);
    lane.taken.store(0, std::memory_order_relaxed);
    lane.over.store(false, std::memory_order_relaxed);
    lane.broken.store(false, std::memory_order_relaxed);
    lane.word.store(Lane::state(turn, Lane::Active), std::memory_order_release);
    return &lane;
  }
  return nullptr;
}

std::size_t ReaderPool::freeLanes() const {
  std::size_t free = 0;
  for (const Lane& lane : core_->lanes)
    if (Lane::kindOf(lane.word.load(std::memory_order_relaxed)) == Lane::Free) ++free;
  return free;
}

void ReaderPool::letGo(Lane& lane) {
  for (;;) {
    const std::uint64_t word = lane.word.load(std::memory_order_acquire);
    const std::uint64_t turn = Lane::turnOf(word);
    switch (Lane::kindOf(word)) {
      case Lane::Active:
        if (change(lane, turn, Lane::Active, Lane::Free)) return;
        break;
      case Lane::Reading:
        if (change(lane, turn, Lane::Reading, Lane::Abandoned)) return;
        break;
      case Lane::Free:
      case Lane::Abandoned:
      case Lane::Taking:
        return;
    }
  }
}

bool ReaderPool::holds(const Lane& lane, std::uint64_t turn) {
  return lane.word.load(std::memory_order_acquire) == Lane::state(turn, Lane::Abandoned);
}

int ReaderPool::liveReaders() { return live.load(std::memory_order_acquire); }

void ReaderPool::waitForNoReaders() {
  joinLeft(true);
  for (;;) {
    const std::uint32_t seen = liveChanged.count();
    if (liveReaders() == 0) return;
    liveChanged.wait(seen);
  }
}

void ReaderPool::run(const std::shared_ptr<Core>& core, const std::shared_ptr<ReaderState>& state) {
  live.fetch_add(1, std::memory_order_acq_rel);
  for (;;) {
    const std::uint32_t seen = core->work.count();
    if (core->quit.load(std::memory_order_acquire)) break;
    state->busy.store(true, std::memory_order_release);
    std::uint64_t turn = 0;
    Lane* lane = claim(*core, turn);
    if (lane) serve(*core, *lane, turn);
    state->busy.store(false, std::memory_order_release);
    if (!lane) core->work.wait(seen);
  }
  live.fetch_sub(1, std::memory_order_acq_rel);
  liveChanged.wake();
  state->ended.store(true, std::memory_order_release);
}

Lane* ReaderPool::claim(Core& core, std::uint64_t& turn) {
  // The lane read the least far ahead that has room for a piece, or has just been given.
  for (;;) {
    Lane* best = nullptr;
    std::uint64_t bestWord = 0;
    std::size_t bestReady = 0;
    for (Lane& lane : core.lanes) {
      const std::uint64_t word = lane.word.load(std::memory_order_acquire);
      if (Lane::kindOf(word) != Lane::Active || lane.over.load(std::memory_order_acquire)) continue;
      // Against the mixer's take, in one order with it (see Mixer::mixVoice).
      const std::size_t ready = std::size_t(lane.written.load(std::memory_order_seq_cst) -
                                            lane.taken.load(std::memory_order_seq_cst));
      if (Lane::kRingFrames - ready < kRefill &&
          lane.readerTurn.load(std::memory_order_relaxed) == Lane::turnOf(word))
        continue;
      if (!best || ready < bestReady) {
        best = &lane;
        bestWord = word;
        bestReady = ready;
      }
    }
    if (!best) return nullptr;
    turn = Lane::turnOf(bestWord);
    if (change(*best, turn, Lane::Active, Lane::Reading)) return best;
  }
}

void ReaderPool::serve(Core& core, Lane& lane, std::uint64_t turn) {
  const Voice& voice = *lane.voice;
  auto broke = [&lane] {
    lane.broken.store(true, std::memory_order_release);
    lane.over.store(true, std::memory_order_release);
  };
  if (lane.readerTurn.load(std::memory_order_relaxed) != turn) {
    lane.readerTurn.store(turn, std::memory_order_relaxed);
    lane.reader.reset();
    lane.readAt = lane.from;
  }
  if (!lane.ring) {
    lane.ring.reset(new (std::nothrow) std::int16_t[Lane::kRingFrames * Pcm::kChannels]);
    if (lane.ring) countStreamingBytes(std::ptrdiff_t(kLaneBytes));
  }
  try {
    if (!lane.ring) {
      broke();
    } else if (lane.readAt >= voice.total) {
      lane.over.store(true, std::memory_order_release);
    } else {
      if (!lane.reader) {
        const std::uint64_t inPass = lane.readAt % voice.passFrames;
        lane.reader = voice.pcm->stream->open(voice.first + inPass);
        lane.passLeft = voice.passFrames - inPass;
      }
      const std::uint64_t written = lane.written.load(std::memory_order_relaxed);
      const std::uint64_t room = Lane::kRingFrames - (written - lane.taken.load(std::memory_order_acquire));
      const std::size_t run = std::size_t(std::min<std::uint64_t>(
          {room, kPiece, lane.passLeft, Lane::kRingFrames - written % Lane::kRingFrames}));
      const std::size_t got =
          run == 0 ? 0
                   : lane.reader->read(lane.ring.get() + (written % Lane::kRingFrames) * Pcm::kChannels, run);
      lane.written.store(written + got, std::memory_order_seq_cst);
      lane.readAt += got;
      lane.passLeft -= got;
      if (got < run) {
        broke();
      } else if (lane.passLeft == 0) {
        // The next pass starts again at the playback's first frame, through a reader of its own.
        lane.reader.reset();
        if (lane.readAt >= voice.total) lane.over.store(true, std::memory_order_release);
      }
    }
  } catch (const std::exception&) {
    // Memory or a resource refused while opening or reading: this voice is silent from here.
    broke();
  }
  core.filled.wake();
  // Back to the mixer, or, let go of while it was read, free for the next voice.
  if (!change(lane, turn, Lane::Reading, Lane::Active))
    lane.word.store(Lane::state(turn, Lane::Free), std::memory_order_release);
}

}  // namespace kit::backend
