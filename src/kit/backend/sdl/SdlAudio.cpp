// The SDL_mixer engine: each playback on a mixer channel of its own, its end reported on the event thread.
#include "kit/backend/sdl/SdlAudio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cmath>
#include <vector>

#include "kit/Lib.hpp"

namespace kit::backend {

namespace {

struct ChunkDeleter {
  void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

constexpr int kFirstChannels = 16;
constexpr int kBufferFrames = 1024;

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
  }

  ~SdlAudio() override {
    if (open_) {
      Mix_ChannelFinished(nullptr);
      Mix_HaltChannel(-1);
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
    if (channel.voice >= 0) Mix_Volume(channel.voice, mixerVolume(channel));
  }

  void halted(Channel& channel) override {
    // The mixer's callback runs inside this call; the slot is freed when its notice arrives.
    if (channel.voice >= 0) Mix_HaltChannel(channel.voice);
  }

 private:
  struct Slot {
    std::shared_ptr<Channel> owner;
    ChunkPtr chunk;
  };

  static int mixerVolume(const Channel& channel) {
    return int(std::lround(channel.volume() * MIX_MAX_VOLUME));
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
};

}  // namespace

std::shared_ptr<Audio> makeSdlAudio() { return std::make_shared<SdlAudio>(); }

}  // namespace kit::backend
