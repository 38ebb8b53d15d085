// Playbacks as voices of the mixer, their ends reported on the event thread.
#include "kit/backend/sdl/MixerAudio.hpp"

#include "kit/Lib.hpp"

namespace kit::backend {

bool MixerAudio::begin(const std::shared_ptr<Channel>& playback) {
  Channel& channel = *playback;
  if (!heard() || !channel.pcm || channel.durationMs() <= 0) return false;
  const std::uint64_t first = channel.pcm->frameAt(channel.startMs);
  if (first >= channel.pcm->frames) return false;
  const int id = nextId_++;
  // Runs on the mixing thread: it only queues the notice, which finds the engine or no one.
  auto ended = [engine = weak_from_this(), id] {
    Lib::runOnEventThread([engine, id] {
      if (auto self = std::static_pointer_cast<MixerAudio>(engine.lock())) self->voiceEnded(id);
    });
  };
  voices_[id] = {playback, mixer_.start(channel.pcm, first, channel.loops, channel.volume(), channel.pan(),
                                        std::move(ended))};
  channel.voice = id;
  return true;
}

void MixerAudio::volumeChanged(Channel& channel) {
  if (const Playing* playing = voiceOf(channel))
    Mixer::setGains(*playing->voice, channel.volume(), channel.pan());
}

void MixerAudio::halted(Channel& channel) {
  if (const Playing* playing = voiceOf(channel)) {
    mixer_.stop(playing->voice);
    voices_.erase(channel.voice);
  }
  channel.voice = -1;
}

std::optional<double> MixerAudio::mixedMs(const Channel& channel) const {
  const Playing* playing = voiceOf(channel);
  if (!playing) return std::nullopt;
  return double(Mixer::mixed(*playing->voice)) * 1000.0 / Pcm::kRate;
}

const MixerAudio::Playing* MixerAudio::voiceOf(const Channel& channel) const {
  const auto found = voices_.find(channel.voice);
  return found != voices_.end() && found->second.owner.get() == &channel ? &found->second : nullptr;
}

void MixerAudio::voiceEnded(int id) {
  const auto found = voices_.find(id);
  if (found == voices_.end()) return;
  auto owner = std::move(found->second.owner);
  voices_.erase(found);
  owner->voice = -1;
  // Keeps the engine alive through listeners that might replace it.
  auto self = shared_from_this();
  reachedEnd(owner);
}

}  // namespace kit::backend
