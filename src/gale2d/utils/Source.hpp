// An audio source: playbacks of one sound asset, paused and resumed at a remembered position, looped,
// at a volume kept within limits.
#pragma once

#include <any>
#include <memory>
#include <string>

#include "gale2d/utils/Object.hpp"

namespace kit::events {
class Event;
}
namespace kit::media {
class Sound;
class SoundChannel;
}  // namespace kit::media

namespace gale2d::utils {

class Source : public Object, public std::enable_shared_from_this<Source> {
 public:
  struct VolumeLimits {
    double min = 0;
    double max = 1;
  };

  // Makes a source and registers it with the audio module. A text `path` names a sound asset; one that
  // names no asset gives a source without a sound that is not registered. Any other value gives a
  // registered source without a sound.
  static std::shared_ptr<Source> create(const std::any& path, const std::string& type = "stream");

  std::string type() const override { return "gale2d.utils.Source"; }

  // A source without a sound plays nothing: `play` and `resume` leave it as it is.
  virtual void play();
  virtual void stop();
  virtual void pause();
  virtual void resume();
  // Each limit is kept within 0..1; the two are not put in order and the volume is not clamped again.
  virtual void setVolumeLimits(double min, double max);
  // The record itself.
  virtual std::shared_ptr<VolumeLimits> getVolumeLimits() const { return _volumeLimits; }
  virtual void setLooping(bool looping) { _looping = looping; }
  virtual bool isLooping() const { return _looping; }
  virtual void setVolume(double volume);
  virtual double getVolume() const { return _volume; }
  // Where the next playback starts; only "seconds" is understood.
  virtual void seek(double position, const std::string& unit = "seconds");
  // The whole sound's length in seconds (not the playing position); 0 for another unit or no sound.
  virtual double tell(const std::string& unit = "seconds") const;
  virtual bool isStatic() const { return _type == "static"; }
  virtual bool isPaused() const { return _state == "paused"; }
  virtual bool isStopped() const { return _state == "stopped"; }
  // Listens for the end of each playback: a looping source that is not stopped plays again.
  virtual void onComplete(kit::events::Event& event);

  std::shared_ptr<kit::media::Sound> _sound;
  std::shared_ptr<kit::media::SoundChannel> _soundChannel;
  std::string _type;
  std::string _state = "stopped";
  std::shared_ptr<VolumeLimits> _volumeLimits;
  // A new source is heard at full volume, its upper limit, until `setVolume` says otherwise.
  double _volume = 1;
  double _bufferPosition = 0;
  bool _looping = false;

  // Only `create` can make one, so no source escapes registration.
  class Key {
    friend class Source;
    Key() = default;
  };
  Source(Key, const std::string& type);

 private:
  void startPlayback();
};

}  // namespace gale2d::utils
