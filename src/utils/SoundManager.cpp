// Sound registrations, playbacks and volumes.
#include "utils/SoundManager.hpp"

#include "kit/Assets.hpp"
#include "kit/Lib.hpp"
#include "kit/media/Sound.hpp"
#include "kit/media/SoundChannel.hpp"
#include "kit/media/SoundTransform.hpp"

namespace utils {

// Registrations are appended, never replaced, so a name added twice is played twice by `play`.
void SoundManager::add(const std::string& id, const std::string& name, double volume) {
  auto sound = kit::Assets::getSound(id);
  if (!sound) {
    // Nothing is appended on failure, which keeps the parallel lists aligned.
    kit::Lib::trace("Sound " + id + " wasn`t load :c");
    return;
  }
  sounds.push_back(sound);
  idname.push_back(name);
  volumes.push_back(volume);
  // `setVol` covers every registration of the name. Adding "x" at 0.5 therefore also sets any
  // earlier "x" registrations to 0.5.
  setVol(name, volume);
}

void SoundManager::play(const std::string& name) {
  const std::size_t count = sounds.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (idname[i] != name) continue;
    auto channel = sounds[i]->play();
    // Grows `channels` on demand, padding with null, so index i can be stored.
    if (channels.size() <= i) channels.resize(i + 1);
    // The newest channel replaces the stored one even when it is null, so `stop` and `setVol` only
    // reach the latest playback.
    channels[i] = channel;
    if (!channel) continue;
    kit::media::SoundTransform transform;
    transform.volume = volumes[i];
    channel->setSoundTransform(transform);
  }
}

void SoundManager::stop(const std::string& name) {
  // `channels` may be shorter than `idname`, so both bounds are checked.
  for (std::size_t i = 0; i < idname.size() && i < channels.size(); ++i) {
    if (idname[i] == name && channels[i]) channels[i]->stop();
  }
}

void SoundManager::setVol(const std::string& name, double volume) {
  for (std::size_t i = 0; i < idname.size(); ++i) {
    if (idname[i] != name) continue;
    // The stored volume changes even for a registration never played, so its next `play` uses the
    // new volume.
    volumes[i] = volume;
    kit::media::SoundTransform transform;
    transform.volume = volume;
    if (i < channels.size() && channels[i]) channels[i]->setSoundTransform(transform);
  }
}

std::shared_ptr<kit::media::Sound> SoundManager::get(const std::string& name) {
  for (std::size_t i = 0; i < idname.size(); ++i) {
    // When several registrations share the name, the earliest one wins.
    if (idname[i] == name) return sounds[i];
  }
  return nullptr;
}

}  // namespace utils
