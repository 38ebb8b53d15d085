// The SDL_mixer engine: each playback on a mixer channel of its own (music streamed as the mixer's music),
// its end reported on the event thread.
#include "kit/backend/sdl/SdlAudio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "kit/Lib.hpp"

namespace kit::backend {

namespace {

struct ChunkDeleter {
  void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

struct MusicDeleter {
  void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
};
using MusicPtr = std::unique_ptr<Mix_Music, MusicDeleter>;

// The voice of the playback that is the mixer's music rather than one of its channels.
constexpr int kMusicVoice = -2;
constexpr int kFirstChannels = 16;
constexpr int kBufferFrames = 1024;

// A streamed sound read as one file: its head, then its span of the file by positioned reads, which
// leave the descriptor's offset alone. Read on the audio thread; holds the stream alive until closed.
struct StreamReading {
  std::shared_ptr<const Pcm::Stream> stream;
  std::uint64_t position = 0;

  std::uint64_t size() const { return stream->head.size() + stream->length; }
};

StreamReading& readingOf(SDL_RWops* ops) { return *static_cast<StreamReading*>(ops->hidden.unknown.data1); }

SDL_RWops* streamReader(const std::shared_ptr<const Pcm::Stream>& stream) {
  SDL_RWops* ops = SDL_AllocRW();
  if (!ops) return nullptr;
  ops->type = SDL_RWOPS_UNKNOWN;
  ops->hidden.unknown.data1 = new StreamReading{stream};
  ops->size = [](SDL_RWops* self) -> Sint64 { return Sint64(readingOf(self).size()); };
  ops->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
    StreamReading& reading = readingOf(self);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? Sint64(reading.position)
                                                : Sint64(reading.size());
    const Sint64 to = base + offset;
    if (to < 0) return SDL_SetError("seek before the start");
    reading.position = std::uint64_t(to);
    return to;
  };
  ops->read = [](SDL_RWops* self, void* into, std::size_t size, std::size_t count) -> std::size_t {
    StreamReading& reading = readingOf(self);
    const Pcm::Stream& stream = *reading.stream;
    if (size == 0) return 0;
    const std::uint64_t end = std::min(reading.size(), reading.position + std::uint64_t(size) * count);
    auto* out = static_cast<std::uint8_t*>(into);
    std::uint64_t done = 0;
    while (reading.position + done < end) {
      const std::uint64_t at = reading.position + done;
      if (at < stream.head.size()) {
        const std::uint64_t part = std::min<std::uint64_t>(stream.head.size() - at, end - at);
        std::memcpy(out + done, stream.head.data() + at, part);
        done += part;
        continue;
      }
      const ssize_t got = ::pread(stream.file, out + done, std::size_t(end - at),
                                  off_t(stream.at + (at - stream.head.size())));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += std::uint64_t(got);
    }
    reading.position += done;
    return std::size_t(done / size);
  };
  ops->write = [](SDL_RWops*, const void*, std::size_t, std::size_t) -> std::size_t { return 0; };
  ops->close = [](SDL_RWops* self) -> int {
    delete &readingOf(self);
    SDL_FreeRW(self);
    return 0;
  };
  return ops;
}

class SdlAudio;

// The one engine that holds the mixer, read on the event thread only; its serial is also read by the
// mixer's callback, so a notice queued for an engine that is gone finds no one.
SdlAudio* mixerOwner = nullptr;
std::atomic<std::uint64_t> mixerSerial{0};

class SdlAudio final : public Audio {
 public:
  SdlAudio() {
    if (mixerOwner) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    audioStarted_ = true;
    // The device is asked for the mixing format exactly; SDL converts when the hardware differs.
    if (Mix_OpenAudioDevice(Pcm::kRate, AUDIO_S16SYS, Pcm::kChannels, kBufferFrames, nullptr, 0) != 0) return;
    open_ = true;
    slots_.resize(std::size_t(Mix_AllocateChannels(kFirstChannels)));
    mixerOwner = this;
    serial_ = ++mixerSerial;
    Mix_ChannelFinished(&SdlAudio::channelFinished);
    Mix_HookMusicFinished(&SdlAudio::musicFinished);
  }

  ~SdlAudio() override {
    if (open_) {
      Mix_ChannelFinished(nullptr);
      Mix_HookMusicFinished(nullptr);
      Mix_HaltChannel(-1);
      Mix_HaltMusic();
      music_.reset();
      Mix_CloseAudio();
      ++mixerSerial;
      mixerOwner = nullptr;
    }
    slots_.clear();
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

 protected:
  bool begin(const std::shared_ptr<Channel>& playback) override {
    Channel& channel = *playback;
    if (!open_ || !channel.pcm || channel.durationMs() <= 0) return false;
    if (channel.pcm->stream) return beginMusic(playback);
    const int slot = freeSlot();
    if (slot < 0) return false;
    const auto& samples = channel.pcm->samples;
    const std::size_t frames = samples.size() / Pcm::kChannels;
    const std::size_t first =
        std::min(frames, std::size_t(std::llround(channel.startMs * Pcm::kRate / 1000.0)));
    if (first >= frames) return false;
    // The chunk only points into the decoded samples, which the channel keeps alive.
    ChunkPtr chunk(Mix_QuickLoad_RAW(
        reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(samples.data() + first * Pcm::kChannels)),
        Uint32((frames - first) * Pcm::kChannels * sizeof(std::int16_t))));
    if (!chunk) return false;
    Mix_Volume(slot, mixerVolume(channel));
    if (Mix_PlayChannel(slot, chunk.get(), channel.loops) != slot) return false;
    channel.voice = slot;
    slots_[std::size_t(slot)] = {playback, std::move(chunk)};
    return true;
  }

  void volumeChanged(Channel& channel) override {
    if (channel.voice == kMusicVoice) {
      Mix_VolumeMusic(mixerVolume(channel));
    } else if (channel.voice >= 0) {
      Mix_Volume(channel.voice, mixerVolume(channel));
    }
  }

  void halted(Channel& channel) override {
    // The mixer's callback runs inside this call; the slot is freed when its notice arrives.
    if (channel.voice == kMusicVoice) {
      Mix_HaltMusic();
    } else if (channel.voice >= 0) {
      Mix_HaltChannel(channel.voice);
    }
  }

 private:
  struct Slot {
    std::shared_ptr<Channel> owner;
    ChunkPtr chunk;
  };

  static int mixerVolume(const Channel& channel) {
    return int(std::lround(channel.volume() * MIX_MAX_VOLUME));
  }

  // The mixer plays one music at a time: a streamed sound that starts while another plays is left to the
  // clock, unheard, rather than cutting the first one off. A repeat starts from the beginning of the file.
  bool beginMusic(const std::shared_ptr<Channel>& playback) {
    Channel& channel = *playback;
    if (musicOwner_) return false;
    SDL_RWops* source = streamReader(channel.pcm->stream);
    if (!source) return false;
    MusicPtr music(Mix_LoadMUSType_RW(source, MUS_WAV, 1));
    if (!music) return false;
    Mix_VolumeMusic(mixerVolume(channel));
    if (Mix_FadeInMusicPos(music.get(), channel.loops + 1, 0, channel.startMs / 1000.0) != 0) return false;
    channel.voice = kMusicVoice;
    musicOwner_ = playback;
    music_ = std::move(music);
    return true;
  }

  static void musicFinished() {
    const std::uint64_t serial = mixerSerial.load();
    Lib::runOnEventThread([serial] {
      if (mixerOwner && mixerOwner->serial_ == serial) mixerOwner->musicDone();
    });
  }

  void musicDone() {
    auto owner = std::move(musicOwner_);
    music_.reset();
    if (!owner) return;
    owner->voice = -1;
    auto self = shared_from_this();
    reachedEnd(owner);
  }

  // Runs on the audio thread (or inside Mix_HaltChannel): it only queues the notice.
  static void channelFinished(int slot) {
    const std::uint64_t serial = mixerSerial.load();
    Lib::runOnEventThread([serial, slot] {
      if (mixerOwner && mixerOwner->serial_ == serial) mixerOwner->slotFinished(slot);
    });
  }

  void slotFinished(int slot) {
    if (slot < 0 || std::size_t(slot) >= slots_.size()) return;
    auto owner = std::move(slots_[std::size_t(slot)].owner);
    slots_[std::size_t(slot)].chunk.reset();
    if (!owner) return;
    owner->voice = -1;
    // Keeps the engine alive through listeners that might replace it.
    auto self = shared_from_this();
    reachedEnd(owner);
  }

  // A slot is busy from its start until its end's notice has been handled, so no notice can reach a
  // later playback on the same mixer channel.
  int freeSlot() {
    for (std::size_t i = 0; i < slots_.size(); ++i)
      if (!slots_[i].owner) return int(i);
    const int before = int(slots_.size());
    slots_.resize(std::size_t(Mix_AllocateChannels(before * 2)));
    return int(slots_.size()) > before ? before : -1;
  }

  bool audioStarted_ = false;
  bool open_ = false;
  std::uint64_t serial_ = 0;
  std::vector<Slot> slots_;
  // The streamed playback the mixer's music is, from its start until its end's notice has been handled.
  std::shared_ptr<Channel> musicOwner_;
  MusicPtr music_;
};

}  // namespace

std::shared_ptr<Audio> makeSdlAudio() { return std::make_shared<SdlAudio>(); }

}  // namespace kit::backend
