// Voices mixed on the audio thread; streamed ones read ahead on threads of their own.
#include "kit/backend/sdl/Mixer.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <thread>
#include <utility>

namespace kit::backend {

namespace {

// Gains are fixed point: a sample times its gain, shifted back, adds into the sum.
constexpr int kGainBits = 14;
constexpr std::int32_t kUnity = 1 << kGainBits;

std::int32_t fixedGain(double gain) { return std::int32_t(std::lround(std::clamp(gain, 0.0, 1.0) * kUnity)); }

// The reader of one streamed voice: on a thread of its own, it fills a ring of frames ahead of the mixer,
// one repeat after another, and sleeps while the ring is full. The voice's start waits a moment for the
// first piece, so that a streamed playback is heard from the same buffer as a decoded one begun with it,
// but never long: a file that is slow to read starts late rather than holding up the frame. The ring's
// two counts are the only state shared with the audio thread.
class Feed {
 public:
  Feed(std::shared_ptr<const Pcm::Stream> stream, std::uint64_t first, std::uint64_t passFrames, int loops)
      : stream_(std::move(stream)),
        first_(first),
        passFrames_(passFrames),
        loops_(loops),
        ring_(Mixer::kRingFrames * Pcm::kChannels),
        thread_([this] { run(); }) {
    const std::size_t firstPiece = std::size_t(std::min(kFirstPiece, passFrames));
    std::unique_lock lock(mutex_);
    filled_.wait_for(lock, kFirstPieceWait, [this, firstPiece] { return ready() >= firstPiece || over_; });
  }
  Feed(const Feed&) = delete;
  Feed& operator=(const Feed&) = delete;
  ~Feed() {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

  // Audio thread: up to `frames` frames ready to mix, as at most two runs of the ring.
  std::size_t ready() const { return std::size_t(written_.load(std::memory_order_acquire) - taken_); }
  const std::int16_t* at(std::uint64_t frame) const {
    return ring_.data() + (frame % Mixer::kRingFrames) * Pcm::kChannels;
  }
  std::uint64_t taken() const { return taken_; }
  void take(std::size_t frames) {
    const std::uint64_t before = written_.load(std::memory_order_relaxed) - taken_;
    taken_ += frames;
    takenShared_.store(taken_, std::memory_order_release);
    // Wakes the reader as a quarter of the ring frees up: signalling takes no lock the reader holds
    // for long, and a signal it misses, its own timer makes up for.
    const std::uint64_t roomBefore = Mixer::kRingFrames - before;
    if (roomBefore < kRefill && roomBefore + frames >= kRefill) wake_.notify_one();
  }
  // Whether the file stopped giving frames before the end: what is not in the ring is silence.
  bool broken() const { return broken_.load(std::memory_order_acquire); }

  // Mixing thread: waits until `frames` frames are ready, or the reading is over.
  void waitFor(std::size_t frames) {
    std::unique_lock lock(mutex_);
    while (ready() < frames && !over_) filled_.wait_for(lock, std::chrono::milliseconds(1));
  }

 private:
  // About 93 ms of sound, read in well under a millisecond from any file that is not stalled.
  static constexpr std::uint64_t kFirstPiece = Mixer::kRingFrames / 4;
  static constexpr auto kFirstPieceWait = std::chrono::milliseconds(20);
  // The reader refills once this much of the ring is free.
  static constexpr std::uint64_t kRefill = Mixer::kRingFrames / 4;

  void run() {
    reader_ = stream_->open(first_);
    while (fill()) {
      std::unique_lock lock(mutex_);
      // Refilled a quarter of the ring at a time, so the thread wakes a few times a ring, not a buffer.
      if (wake_.wait_for(lock, std::chrono::milliseconds(20),
                         [this] { return quit_ || room() >= kRefill; }) &&
          quit_)
        break;
    }
    std::lock_guard lock(mutex_);
    over_ = true;
    filled_.notify_all();
  }

  std::uint64_t room() const {
    return Mixer::kRingFrames -
           (written_.load(std::memory_order_relaxed) - takenShared_.load(std::memory_order_acquire));
  }

  // Reads until the ring is full; false once there is nothing more to read: the last repeat is in, the
  // file broke, or the voice is gone.
  bool fill() {
    for (;;) {
      if (done_ == passFrames_) {
        if (pass_ == loops_) return false;
        ++pass_;
        done_ = 0;
        reader_ = stream_->open(first_);
      }
      const std::uint64_t written = written_.load(std::memory_order_relaxed);
      const std::uint64_t space = room();
      if (space == 0) return true;
      const std::uint64_t run =
          std::min({space, passFrames_ - done_, Mixer::kRingFrames - written % Mixer::kRingFrames});
      const std::size_t got =
          reader_->read(ring_.data() + (written % Mixer::kRingFrames) * Pcm::kChannels, std::size_t(run));
      if (got == 0) {
        broken_.store(true, std::memory_order_release);
        return false;
      }
      done_ += got;
      written_.store(written + got, std::memory_order_release);
      filled_.notify_all();
      if (quitting()) return false;
    }
  }

  bool quitting() {
    std::lock_guard lock(mutex_);
    return quit_;
  }

  const std::shared_ptr<const Pcm::Stream> stream_;
  const std::uint64_t first_;
  const std::uint64_t passFrames_;
  const int loops_;
  std::vector<std::int16_t> ring_;
  std::unique_ptr<Pcm::Reader> reader_;
  int pass_ = 0;
  std::uint64_t done_ = 0;  // frames of this pass read
  std::atomic<std::uint64_t> written_{0};
  std::atomic<std::uint64_t> takenShared_{0};
  std::uint64_t taken_ = 0;  // the audio thread's own copy
  std::atomic<bool> broken_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable filled_;
  bool quit_ = false;
  bool over_ = false;
  std::thread thread_;
};

}  // namespace

class Mixer::Voice {
 public:
  Voice(std::shared_ptr<const Pcm> pcm, std::uint64_t first, int loops, Ended ended)
      : pcm(std::move(pcm)),
        first(first),
        passFrames(this->pcm->frames - first),
        total(passFrames * std::uint64_t(loops + 1)),
        ended(std::move(ended)) {
    if (this->pcm->stream) feed = std::make_unique<Feed>(this->pcm->stream, first, passFrames, loops);
  }

  // Audio thread: adds up to `frames` frames into `sum`, and answers how many of the voice it took.
  std::size_t mixInto(std::int32_t* sum, std::size_t frames) {
    const std::uint64_t before = done;
    const std::int32_t left = leftGain.load(std::memory_order_relaxed);
    const std::int32_t right = rightGain.load(std::memory_order_relaxed);
    std::size_t out = 0;
    while (out < frames && done < total) {
      const std::size_t want = std::size_t(std::min<std::uint64_t>(frames - out, total - done));
      const std::int16_t* from = nullptr;
      std::size_t run = 0;
      if (!feed) {
        const std::uint64_t inPass = done % passFrames;
        run = std::size_t(std::min<std::uint64_t>(want, passFrames - inPass));
        from = pcm->samples.data() + (first + inPass) * Pcm::kChannels;
      } else {
        const std::uint64_t taken = feed->taken();
        run = std::min({want, feed->ready(), std::size_t(kRingFrames - taken % kRingFrames)});
        if (run == 0) {
          // Nothing read ahead: a slow file is a gap; one that broke is silence to the end, once what
          // it gave before (all of it written before it was found broken) is mixed.
          if (!feed->broken()) break;
          if (feed->ready() > 0) continue;
          done += want;
          out += want;
          continue;
        }
        from = feed->at(taken);
      }
      add(sum + out * Pcm::kChannels, from, run, left, right);
      // Only once they are mixed may the reader write over them.
      if (feed) feed->take(run);
      done += run;
      out += run;
    }
    mixedShared.store(done, std::memory_order_release);
    return std::size_t(done - before);
  }

  bool finished() const { return done >= total; }

  static void add(std::int32_t* sum, const std::int16_t* from, std::size_t frames, std::int32_t left,
                  std::int32_t right) {
    for (std::size_t i = 0; i < frames; ++i) {
      sum[2 * i] += (std::int32_t(from[2 * i]) * left) >> kGainBits;
      sum[2 * i + 1] += (std::int32_t(from[2 * i + 1]) * right) >> kGainBits;
    }
  }

  const std::shared_ptr<const Pcm> pcm;
  const std::uint64_t first;
  const std::uint64_t passFrames;
  const std::uint64_t total;
  const Ended ended;
  std::unique_ptr<Feed> feed;
  std::atomic<std::int32_t> leftGain{kUnity};
  std::atomic<std::int32_t> rightGain{kUnity};
  std::atomic<std::uint64_t> mixedShared{0};
  std::uint64_t done = 0;  // the audio thread's own count
};

// Each voice's reader is told to stop and joined as the last owner lets it go.
Mixer::~Mixer() = default;

std::shared_ptr<Mixer::Voice> Mixer::start(std::shared_ptr<const Pcm> pcm, std::uint64_t first, int loops,
                                           double volume, double pan, Ended ended) {
  auto voice = std::make_shared<Voice>(std::move(pcm), first, std::max(0, loops), std::move(ended));
  setGains(*voice, volume, pan);
  starting_.push_back(voice);
  return voice;
}

void Mixer::commit() {
  std::lock_guard lock(mutex_);
  voices_.insert(voices_.end(), starting_.begin(), starting_.end());
  starting_.clear();
}

void Mixer::stop(const std::shared_ptr<Voice>& voice) {
  std::erase(starting_, voice);
  std::lock_guard lock(mutex_);
  std::erase(voices_, voice);
}

void Mixer::waitForReadAhead(std::size_t frames) {
  std::vector<std::shared_ptr<Voice>> voices;
  {
    std::lock_guard lock(mutex_);
    voices = voices_;
  }
  for (const auto& voice : voices)
    if (voice->feed)
      voice->feed->waitFor(std::size_t(std::min<std::uint64_t>(frames, voice->total - voice->done)));
}

void Mixer::setGains(Voice& voice, double volume, double pan) {
  // A pan toward one side lowers the other, as a balance control does; the centre keeps both at full.
  voice.leftGain.store(fixedGain(volume * std::min(1.0, 1.0 - pan)), std::memory_order_relaxed);
  voice.rightGain.store(fixedGain(volume * std::min(1.0, 1.0 + pan)), std::memory_order_relaxed);
}

std::uint64_t Mixer::mixed(const Voice& voice) { return voice.mixedShared.load(std::memory_order_acquire); }

void Mixer::mix(std::int16_t* out, std::size_t frames) {
  sum_.assign(frames * Pcm::kChannels, 0);
  std::vector<std::shared_ptr<Voice>> finished;
  {
    std::lock_guard lock(mutex_);
    for (const auto& voice : voices_) {
      voice->mixInto(sum_.data(), frames);
      if (voice->finished()) finished.push_back(voice);
    }
    for (const auto& voice : finished) std::erase(voices_, voice);
  }
  for (std::size_t i = 0; i < sum_.size(); ++i)
    out[i] = std::int16_t(std::clamp<std::int32_t>(sum_[i], std::numeric_limits<std::int16_t>::min(),
                                                   std::numeric_limits<std::int16_t>::max()));
  for (const auto& voice : finished)
    if (voice->ended) voice->ended();
}

}  // namespace kit::backend
