// Playback bookkeeping shared by every audio engine, the WAV decoder and the choice of engine.
#include "kit/backend/Audio.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "kit/Lib.hpp"
#include "kit/backend/sdl/SdlAudio.hpp"
#include "kit/events/Event.hpp"

namespace kit::backend {

namespace {

struct WavDeleter {
  void operator()(Uint8* data) const { SDL_FreeWAV(data); }
};
struct StreamDeleter {
  void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};

// Never destroyed, like the kit's runtime: exit() may come from anywhere, Xlib's handler of a lost display
// included, and is no moment to close the mixer. The frame loop's end closes it.
std::shared_ptr<Audio>& installed() {
  static auto& engine = *new std::shared_ptr<Audio>;
  return engine;
}

std::uint32_t now() { return std::uint32_t(Lib::getTimer()); }

std::uint32_t readLe32(const std::vector<Uint8>& bytes, std::size_t at) {
  return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
         std::uint32_t(bytes[at + 3]) << 24;
}

void writeLe32(std::vector<Uint8>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + std::size_t(i)] = Uint8(value >> (8 * i));
}

// SDL sizes its buffers by the chunk lengths a file declares, so a WAV whose header claims gigabytes
// would have it reserve gigabytes for a few bytes. Each length is cut to what the file really holds,
// which is how SDL treats a truncated chunk anyway. SDL also reads a file whose RIFF header is missing,
// one that starts straight with "WAVE".
void clampChunkLengths(std::vector<Uint8>& bytes) {
  std::size_t first = 0;
  if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0) {
    writeLe32(bytes, 4, std::min<std::uint32_t>(readLe32(bytes, 4), std::uint32_t(bytes.size() - 8)));
    first = 12;
  } else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "WAVE", 4) == 0) {
    first = 4;
  } else {
    return;
  }
  for (std::size_t at = first; at + 8 <= bytes.size();) {
    const std::size_t room = bytes.size() - (at + 8);
    std::uint32_t length = readLe32(bytes, at + 4);
    if (length > room) {
      length = std::uint32_t(room);
      writeLe32(bytes, at + 4, length);
    }
    // Chunks start on even offsets: an odd length is followed by a pad byte.
    at += 8 + std::size_t(length) + (length & 1);
  }
}

}  // namespace

std::shared_ptr<const Pcm> decodeSound(const std::string& path) {
  SDL_AudioSpec spec;
  Uint8* raw = nullptr;
  Uint32 rawLength = 0;
  {
    // Sized up front and read in one go: the theme is megabytes, too many to gather byte by byte.
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size == 0 || size > std::uintmax_t(INT32_MAX)) return nullptr;
    std::ifstream file(path, std::ios::binary);
    std::vector<Uint8> bytes(static_cast<std::size_t>(size));
    if (!file || !file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) return nullptr;
    clampChunkLengths(bytes);
    // SDL copies the samples out: the file's bytes go before the conversion needs the room.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!source || !SDL_LoadWAV_RW(source, 1, &spec, &raw, &rawLength)) return nullptr;
  }
  std::unique_ptr<Uint8, WavDeleter> data(raw);
  const int frameBytes = int(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
  // No recording uses rates outside these; SDL's converter overflows on extreme ratios, and a rate of a
  // few hertz would multiply a small file's samples into hundreds of megabytes.
  constexpr int kMinRate = 1000;
  constexpr int kMaxRate = 768000;
  if (frameBytes <= 0 || spec.freq < kMinRate || spec.freq > kMaxRate) return nullptr;
  const Uint32 frames = rawLength / Uint32(frameBytes);
  // Refused before anything is converted: what comes out is 176,400 bytes a second whatever goes in.
  if (std::uint64_t(frames) > std::uint64_t(kMaxSoundSeconds) * std::uint64_t(spec.freq)) return nullptr;

  auto pcm = std::make_shared<Pcm>();
  pcm->path = path;
  pcm->lengthMs = double(frames) * 1000.0 / spec.freq;
  if (spec.format == AUDIO_S16SYS && spec.channels == Pcm::kChannels && spec.freq == Pcm::kRate) {
    pcm->samples.resize(rawLength / sizeof(std::int16_t));
    // An empty data chunk comes back as no buffer at all.
    if (!pcm->samples.empty())
      std::memcpy(pcm->samples.data(), data.get(), pcm->samples.size() * sizeof(std::int16_t));
    return pcm;
  }
  std::unique_ptr<SDL_AudioStream, StreamDeleter> stream(
      SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_S16SYS, Pcm::kChannels, Pcm::kRate));
  if (!stream) return nullptr;
  auto& samples = pcm->samples;
  // The stream's sizes are ints, and it holds whatever it converted until it is read: fed a slice at a
  // time and drained after each, it never holds more than a slice, and the samples are the one big buffer.
  samples.reserve((std::size_t(double(frames) * Pcm::kRate / spec.freq) + 1024) * Pcm::kChannels);
  auto drain = [&stream, &samples] {
    for (int available; (available = SDL_AudioStreamAvailable(stream.get())) > 0;) {
      const std::size_t at = samples.size();
      samples.resize(at + std::size_t(available) / sizeof(std::int16_t));
      const int got = SDL_AudioStreamGet(stream.get(), samples.data() + at, available);
      samples.resize(at + std::size_t(std::max(got, 0)) / sizeof(std::int16_t));
      if (got <= 0) return got == 0;
    }
    return true;
  };
  // About a megabyte in and out a slice: few enough slices that the frames the resampler rounds away
  // where one ends go unheard, small enough that its working buffers stay small.
  constexpr Uint32 kSliceBytes = 1 << 20;
  const Uint32 sliceFrames = std::max<Uint32>(
      1, std::min<Uint32>(kSliceBytes / Uint32(frameBytes),
                          Uint32(std::uint64_t(kSliceBytes / 4) * Uint32(spec.freq) / Pcm::kRate)));
  for (Uint32 first = 0; first < frames; first += sliceFrames) {
    const Uint32 count = std::min(sliceFrames, frames - first);
    if (SDL_AudioStreamPut(stream.get(), data.get() + std::size_t(first) * std::size_t(frameBytes),
                           int(count) * frameBytes) != 0 ||
        !drain())
      return nullptr;
  }
  data.reset();
  if (SDL_AudioStreamFlush(stream.get()) != 0 || !drain()) return nullptr;
  // Whole frames only, so a mixer never reads half of one.
  samples.resize(samples.size() / Pcm::kChannels * Pcm::kChannels);
  return pcm;
}

// ---- Channel ----

Audio::Channel::Channel(std::weak_ptr<Audio> engine, std::shared_ptr<const Pcm> pcm, double startMs,
                        int loops, const media::SoundTransform& transform)
    : pcm(std::move(pcm)),
      startMs(std::max(0.0, startMs)),
      loops(std::max(0, loops)),
      engine_(std::move(engine)),
      transform_(transform) {}

double Audio::Channel::volume() const { return std::clamp(transform_.volume, 0.0, 1.0); }

double Audio::Channel::durationMs() const {
  if (!pcm) return -1;
  return std::max(0.0, pcm->lengthMs - startMs) * (loops + 1);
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
  const double pass = pcm ? pcm->lengthMs - startMs : 0;
  if (pass <= 0) return pcm ? std::max(startMs, pcm->lengthMs) : startMs;
  const double elapsed = double(now() - startedAt);
  if (elapsed >= durationMs()) return pcm->lengthMs;
  return startMs + std::fmod(elapsed, pass);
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
  if (!waiting_.empty() || clockWatches) schedule();
}

void Audio::startWaiting() {
  const std::uint32_t clock = now();
  while (!waiting_.empty()) {
    auto c = waiting_.front();
    waiting_.erase(waiting_.begin());
    c->state_ = Channel::State::Playing;
    c->startedAt = clock;
    playing_.push_back(c);
    c->endsByClock_ = !begin(c);
  }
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

Audio& audio() {
  auto& engine = installed();
  if (!engine) engine = makeSdlAudio();
  return *engine;
}

Audio* installedAudio() { return installed().get(); }

void useAudio(std::shared_ptr<Audio> engine) { installed() = std::move(engine); }

}  // namespace kit::backend
