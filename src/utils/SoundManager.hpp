// The game's sounds by name, each with its own volume, played straight on the kit's sound objects.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kit::media {
class Sound;
class SoundChannel;
}  // namespace kit::media

namespace utils {

class SoundManager {
 public:
  SoundManager() = delete;

  // Parallel lists: entry i of each belongs to registration i. `channels` may be shorter than the
  // others; a missing entry means that registration has not been played yet.
  inline static std::vector<std::shared_ptr<kit::media::Sound>> sounds;
  inline static std::vector<std::string> idname;
  inline static std::vector<std::shared_ptr<kit::media::SoundChannel>> channels;
  inline static std::vector<double> volumes;
  // Forgets every registration.
  static void reset() {
    sounds.clear();
    idname.clear();
    channels.clear();
    volumes.clear();
  }

  // Loads the asset and registers it under `name`; a sound that cannot be loaded is reported and skipped.
  static void add(const std::string& id, const std::string& name, double volume = 0);
  // Starts a new playback of every registration of the name; earlier playbacks run on.
  static void play(const std::string& name);
  // Stops the newest playback of every registration of the name.
  static void stop(const std::string& name);
  static void setVol(const std::string& name, double volume);
  // The sound of the first registration of the name; none when there is none.
  static std::shared_ptr<kit::media::Sound> get(const std::string& name);
};

}  // namespace utils
