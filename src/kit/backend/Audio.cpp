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

double Audio::Channel::durationMs() const {
  if (!pcm) return -1;
  // In double: INT_MAX repeats would overflow the count of passes.
  return std::max(0.0, pcm->lengthMs - startMs) * (double(loops) + 1);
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
  if (!pcm || pcm->lengthMs - startMs <= 0) return pcm ? std::max(startMs, pcm->lengthMs) : startMs;
  // Counted in frames, as the mixer counts them: milliseconds wrapped pass after pass would drift by the
  // part of a frame a pass's length in milliseconds is off.
  const std::uint64_t first = pcm->frameAt(startMs);
  const std::uint64_t passFrames = pcm->frames - first;
  const auto engine = engine_.lock();
  const std::optional<std::uint64_t> mixed = engine ? engine->mixedFrames(*this) : std::nullopt;
  if (passFrames == 0) return pcm->lengthMs;
  std::uint64_t frames = 0;
  if (mixed) {
    if (*mixed / passFrames > std::uint64_t(loops)) return pcm->lengthMs;
    frames = *mixed;
  } else {
    const double elapsedMs = double(now() - startedAt);
    if (elapsedMs >= durationMs()) return pcm->lengthMs;
    frames = std::uint64_t(std::llround(elapsedMs * Pcm::kRate / 1000.0));
  }
  return startMs + double(frames % passFrames) * 1000.0 / Pcm::kRate;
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
  const std::uint32_t clock = now();
  std::vector<std::shared_ptr<Channel>> due;
  for (const auto& c : playing_) {
    const double duration = c->durationMs();
    if (c->endsByClock_ && duration >= 0 && double(clock - c->startedAt) >= duration) due.push_back(c);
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
