// Playbacks as voices of the mixer, their ends handed out on the event thread's turns.
#include "kit/backend/sound/MixerAudio.hpp"

#include <new>

namespace kit::backend {

bool MixerAudio::begin(const std::shared_ptr<Channel>& playback) {
  Channel& channel = *playback;
  if (!heard() || !channel.pcm || channel.durationMs() <= 0) return false;
  const std::uint64_t first = channel.pcm->frameAt(channel.startMs);
  if (first >= channel.pcm->frames) return false;
  const int id = nextId_++;
  try {
    Voice* voice =
        mixer_.start(channel.pcm, first, channel.loops, channel.volume(), channel.pan(), std::uintptr_t(id));
    voices_[id] = {playback, voice};
  } catch (const std::bad_alloc&) {
    // No memory for a voice: this playback is silent, and keeps its timing and its end by the clock.
    return false;
  }
  channel.voice = id;
  return true;
}

void MixerAudio::volumeChanged(Channel& channel) {
  if (const Playing* playing = voiceOf(channel))
    Mixer::setGains(*playing->voice, channel.volume(), channel.pan());
}

void MixerAudio::halted(Channel& channel) {
  if (const Playing* playing = voiceOf(channel)) {
    Mixer::stop(*playing->voice);
    voices_.erase(channel.voice);
  }
  channel.voice = -1;
}

std::optional<std::uint64_t> MixerAudio::mixedFrames(const Channel& channel) const {
  const Playing* playing = voiceOf(channel);
  if (!playing) return std::nullopt;
  return Mixer::mixed(*playing->voice);
}

const MixerAudio::Playing* MixerAudio::voiceOf(const Channel& channel) const {
  const auto found = voices_.find(channel.voice);
  return found != voices_.end() && found->second.owner.get() == &channel ? &found->second : nullptr;
}

void MixerAudio::collect() {
  ended_.clear();
  mixer_.collect(ended_);
  if (ended_.empty()) return;
  // Listeners may start and stop playbacks, or replace the engine: the ends are taken out first.
  std::vector<std::shared_ptr<Channel>> owners;
  for (const std::uintptr_t tag : ended_) {
    const auto found = voices_.find(int(tag));
    if (found == voices_.end()) continue;
    owners.push_back(std::move(found->second.owner));
    voices_.erase(found);
    owners.back()->voice = -1;
  }
  auto self = shared_from_this();
  for (const auto& owner : owners) reachedEnd(owner);
}

}  // namespace kit::backend
