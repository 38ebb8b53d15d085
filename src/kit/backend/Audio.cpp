// Playback bookkeeping shared by every audio engine, and the engine and decoder the shell installs.
#include "kit/backend/Audio.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

#include "kit/Lib.hpp"
#include "kit/events/Event.hpp"

namespace kit::backend {

namespace {

// Never destroyed, like the kit's runtime: an exit() from inside a frame (Xlib's, see Lib.cpp) is no
// moment to close the mixer. The frame loop's end closes it.
std::shared_ptr<Audio>& installed() {
  static auto& engine = *new std::shared_ptr<Audio>;
  return engine;
}

std::function<std::shared_ptr<Audio>()>& maker() {
  static auto& make = *new std::function<std::shared_ptr<Audio>()>;
  return make;
}

SoundDecoder& decoder() {
  static auto& decode = *new SoundDecoder;
  return decode;
}

std::uint32_t now() { return std::uint32_t(Lib::getTimer()); }

std::atomic<std::ptrdiff_t> streamingHeld{0};

}  // namespace

// ---- Channel ----

Audio::Channel::Channel(std::weak_ptr<Audio> engine, std::shared_ptr<const Pcm> pcm, double startMs,
                        int loops, const media::SoundTransform& transform)
    : pcm(std::move(pcm)),
      startMs(std::max(0.0, startMs)),
      loops(std::max(0, loops)),
      engine_(std::move(engine)),
      transform_(transform) {}

double Audio::Channel::volume() const {
  return std::isnan(transform_.volume) ? 0 : std::clamp(transform_.volume, 0.0, 1.0);
}

double Audio::Channel::pan() const {
  return std::isnan(transform_.pan) ? 0 : std::clamp(transform_.pan, -1.0, 1.0);
}

std::uint64_t Audio::Channel::passFrames() const { return pcm ? pcm->frames - pcm->frameAt(startMs) : 0; }

double Audio::Channel::durationMs() const {
  if (!pcm) return -1;
  // In double: INT_MAX repeats overflow an int's count of passes, and their frames may pass a double's
  // exact integers, which costs a rounding in the last digit.
  return double(passFrames()) * (double(loops) + 1) * 1000.0 / Pcm::kRate;
}

// In 44100ths of a millisecond, of which a frame is a thousand: exact for the clock's whole milliseconds
// and for every pass, however long, while an elapsed time of 2^32 ms still fits in 48 bits.
std::uint64_t Audio::Channel::ticksByClock() const { return std::uint64_t(now() - startedAt) * Pcm::kRate; }

bool Audio::Channel::pastEndByClock() const {
  if (!pcm) return false;
  const std::uint64_t passTicks = passFrames() * 1000;
  // By whole passes: the product of the repeats with a pass's length could overflow.
  return passTicks == 0 || ticksByClock() / passTicks > std::uint64_t(loops);
}

double Audio::Channel::position() const {
  switch (state_) {
    case State::Waiting:
      return startMs;
    case State::Stopped:
      return stoppedAt_;
    case State::Completed:
      return pcm ? pcm->lengthMs : startMs;
    case State::Playing:
      break;
  }
  if (!pcm) return startMs;
  const std::uint64_t pass = passFrames();
  if (pass == 0) return std::max(startMs, pcm->lengthMs);
  // Whole passes and what is played of the current one: counted in frames where the engine mixes, by the
  // clock otherwise, never wrapped in milliseconds, which drift from what is heard by the part of a frame
  // a pass's length in milliseconds is off at every repeat.
  const auto engine = engine_.lock();
  std::uint64_t passes = 0, intoPass = 0;
  if (const std::optional<std::uint64_t> mixed = engine ? engine->mixedFrames(*this) : std::nullopt) {
    passes = *mixed / pass;
    intoPass = *mixed % pass * 1000;
  } else {
    const std::uint64_t ticks = ticksByClock();
    passes = ticks / (pass * 1000);
    intoPass = ticks % (pass * 1000);
  }
  if (passes > std::uint64_t(loops)) return pcm->lengthMs;
  return startMs + double(intoPass) / Pcm::kRate;
}

void Audio::Channel::stop() {
  if (state_ != State::Waiting && state_ != State::Playing) return;
  const bool sounding = state_ == State::Playing;
  stoppedAt_ = position();
  state_ = State::Stopped;
  if (auto engine = engine_.lock()) {
    if (sounding) engine->halted(*this);
    engine->forget(*this);
  }
}

void Audio::Channel::setSoundTransform(const media::SoundTransform& transform) {
  transform_ = transform;
  if (state_ != State::Playing) return;
  if (auto engine = engine_.lock()) engine->volumeChanged(*this);
}

// ---- Audio ----

std::shared_ptr<media::SoundChannel> Audio::play(std::shared_ptr<const Pcm> pcm, double startMs, int loops,
                                                 const media::SoundTransform& transform) {
  auto channel = std::make_shared<Channel>(weak_from_this(), std::move(pcm), startMs, loops, transform);
  waiting_.push_back(channel);
  schedule();
  return channel;
}

void Audio::schedule() {
  if (!queuedTurn_.expired()) return;
  auto token = std::make_shared<int>(0);
  queuedTurn_ = token;
  // A turn dropped unrun (the kit was shut down) takes its token with it, so the next play queues anew.
  Lib::runOnEventThread([engine = weak_from_this(), token] {
    if (auto e = engine.lock()) e->turn();
  });
}

void Audio::turn() {
  queuedTurn_.reset();
  collect();
  startWaiting();
  std::vector<std::shared_ptr<Channel>> due;
  for (const auto& c : playing_) {
    if (c->endsByClock_ && c->pastEndByClock()) due.push_back(c);
  }
  std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
    return a->startedAt + a->durationMs() < b->startedAt + b->durationMs();
  });
  for (const auto& c : due) complete(c);
  // Listeners may have started playbacks: they begin in the frame that ended the last.
  startWaiting();
  scheduleIfNeeded();
}

void Audio::scheduleIfNeeded() {
  const bool clockWatches = std::any_of(playing_.begin(), playing_.end(), [](const auto& c) {
    return c->endsByClock_ && c->durationMs() >= 0;
  });
  if (!waiting_.empty() || clockWatches || awaitsReports()) schedule();
}

void Audio::startWaiting() {
  if (waiting_.empty()) return;
  const std::uint32_t clock = now();
  while (!waiting_.empty()) {
    auto c = waiting_.front();
    waiting_.erase(waiting_.begin());
    c->state_ = Channel::State::Playing;
    c->startedAt = clock;
    playing_.push_back(c);
    c->endsByClock_ = !begin(c);
  }
  begunTogether();
}

void Audio::reachedEnd(const std::shared_ptr<Channel>& channel) {
  complete(channel);
  // A listener may have started playbacks; they sound now rather than a frame later.
  startWaiting();
  scheduleIfNeeded();
}

void Audio::complete(const std::shared_ptr<Channel>& channel) {
  if (channel->state_ != Channel::State::Playing) return;
  channel->state_ = Channel::State::Completed;
  forget(*channel);
  completed(*channel);
  events::Event done(events::Event::SOUND_COMPLETE);
  channel->dispatchEvent(done);
}

void Audio::forget(const Channel& channel) {
  auto same = [&channel](const std::shared_ptr<Channel>& c) { return c.get() == &channel; };
  std::erase_if(waiting_, same);
  std::erase_if(playing_, same);
}

std::uint64_t Pcm::frameAt(double ms) const {
  if (!(ms > 0)) return 0;
  return std::min(frames, std::uint64_t(std::llround(std::min(ms, lengthMs) * kRate / 1000.0)));
}

std::shared_ptr<const Pcm> decode(utils::RegularFile& file, const SoundRequest& request) {
  if (!decoder()) throw std::logic_error("kit: no sound decoder installed (kit::backend::useSoundDecoder)");
  return decoder()(file, request);
}

std::size_t streamingBytes() { return std::size_t(std::max<std::ptrdiff_t>(0, streamingHeld.load())); }

void countStreamingBytes(std::ptrdiff_t change) {
  streamingHeld.fetch_add(change, std::memory_order_relaxed);
}

void useSoundDecoder(SoundDecoder decode) { decoder() = std::move(decode); }

Audio& audio() {
  auto& engine = installed();
  if (!engine && maker()) engine = maker()();
  if (!engine) throw std::logic_error("kit: no audio engine installed (kit::backend::useAudioMaker)");
  return *engine;
}

Audio* installedAudio() { return installed().get(); }

void useAudio(std::shared_ptr<Audio> engine) { installed() = std::move(engine); }

void useAudioMaker(std::function<std::shared_ptr<Audio>()> make) { maker() = std::move(make); }

}  // namespace kit::backend
