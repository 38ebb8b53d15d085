// The log of playbacks that tests read.
#include "kit/backend/headless/HeadlessAudio.hpp"

#include "kit/Lib.hpp"

namespace kit::backend {

HeadlessAudio* HeadlessAudio::installed() { return dynamic_cast<HeadlessAudio*>(installedAudio()); }

// The entry's index becomes the playback's voice before the push, so later hooks find its entry.
// Answering false leaves the end to the clock: a turn completes the playback once its passes have
// elapsed by the virtual clock, and its position counts the same way.
bool HeadlessAudio::begin(const std::shared_ptr<Channel>& channel) {
  channel->voice = int(played_.size());
  played_.push_back({channel->pcm ? channel->pcm->path : std::string(),
                     channel->startMs,
                     channel->loops,
                     {channel->volume()},
                     channel->startedAt,
                     Played::End::None,
                     0});
  return false;
}

void HeadlessAudio::volumeChanged(Channel& channel) {
  // A voice of -1 means `begin` never ran for this playback, so there is no entry to add the
  // change to.
  if (channel.voice >= 0) played_[std::size_t(channel.voice)].volumes.push_back(channel.volume());
}

void HeadlessAudio::halted(Channel& channel) { ended(channel, Played::End::Stopped); }
void HeadlessAudio::completed(Channel& channel) { ended(channel, Played::End::Completed); }

void HeadlessAudio::ended(Channel& channel, Played::End how) {
  // A playback stopped while still waiting was never entered, so its end is not logged.
  if (channel.voice < 0) return;
  Played& entry = played_[std::size_t(channel.voice)];
  entry.end = how;
  entry.endedAt = std::uint32_t(Lib::getTimer());
}

}  // namespace kit::backend
