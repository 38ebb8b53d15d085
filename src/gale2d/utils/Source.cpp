// Source playbacks, pause by position, looping by replay on completion, and volume limits.
#include "gale2d/utils/Source.hpp"

#include <optional>

#include "gale2d/Gale.hpp"
#include "gale2d/utils/GaleAudio.hpp"
#include "kit/Assets.hpp"
#include "kit/events/Event.hpp"
#include "kit/media/Sound.hpp"
#include "kit/media/SoundChannel.hpp"
#include "kit/media/SoundTransform.hpp"

namespace gale2d::utils {

namespace {

// A std::string is taken as it is, even if empty. A C string is taken only when its pointer is not
// null. Any other held type gives none.
std::optional<std::string> textOf(const std::any& value) {
  if (const auto* text = std::any_cast<std::string>(&value)) return *text;
  if (const auto* text = std::any_cast<const char*>(&value); text && *text) return std::string(*text);
  return std::nullopt;
}

}  // namespace

Source::Source(Key, const std::string& type) : _type(type), _volumeLimits(std::make_shared<VolumeLimits>()) {}

// A path that is not text leaves the source silent, but it still joins the audio module's list. A
// text identifier the registry does not know returns early, so the silent source is not listed.
std::shared_ptr<Source> Source::create(const std::any& path, const std::string& type) {
  auto source = std::make_shared<Source>(Key{}, type);
  if (const auto id = textOf(path)) {
    if (!kit::Assets::exists(*id)) return source;
    source->_sound = kit::Assets::getSound(*id);
  }
  // Without the module there is no list to join; the source still works on its own.
  if (Gale::audio) Gale::audio->_sources.push_back(source);
  return source;
}

// Callers check _sound first, since this dereferences it. Playback starts at _bufferPosition in
// milliseconds, and the volume is applied at once. The listener holds only a weak reference, so
// the channel does not keep the source alive, and it needs the source to be owned by a shared
// pointer, which create ensures.
void Source::startPlayback() {
  // The previous channel is dropped, not stopped: its playback runs on to its end.
  _soundChannel = _sound->play(_bufferPosition);
  kit::media::SoundTransform transform;
  transform.volume = _volume;
  _soundChannel->setSoundTransform(transform);
  if (!_soundChannel->hasEventListener(kit::events::Event::SOUND_COMPLETE)) {
    _soundChannel->addEventListener(kit::events::Event::SOUND_COMPLETE,
                                    [self = weak_from_this()](kit::events::Event& event) {
                                      if (auto source = self.lock()) source->onComplete(event);
                                    });
  }
}

// A paused source resumes; any other state starts a new channel at the kept buffer position.
void Source::play() {
  if (!_sound) return;
  if (_state == "paused") {
    resume();
  } else {
    startPlayback();
  }
  _state = "playing";
}

// The channel is kept after stopping, so a later completion event still finds the source, and the
// stopped state keeps it from looping.
void Source::stop() {
  if (_soundChannel) _soundChannel->stop();
  _state = "stopped";
}

// The position is taken before the channel stops, so resume can continue from that point.
void Source::pause() {
  if (!_soundChannel) return;
  _bufferPosition = _soundChannel->position();
  _soundChannel->stop();
  _state = "paused";
}

// Resuming only works while paused with both a channel and a sound.
void Source::resume() {
  if (_state != "paused" || !_soundChannel || !_sound) return;
  startPlayback();
  _state = "playing";
}

// Each bound is clamped to 0..1 separately and not reordered; the current volume is not clamped
// again until the next setVolume.
void Source::setVolumeLimits(double min, double max) {
  _volumeLimits =
      std::make_shared<VolumeLimits>(VolumeLimits{Gale::clamp(min, 0, 1), Gale::clamp(max, 0, 1)});
}

// With limits of 0.2 to 0.8, setVolume(1) stores 0.8. The value is kept even without a channel and
// applied at the next playback start.
void Source::setVolume(double volume) {
  _volume = Gale::clamp(volume, _volumeLimits->min, _volumeLimits->max);
  if (!_soundChannel) return;
  kit::media::SoundTransform transform;
  transform.volume = _volume;
  _soundChannel->setSoundTransform(transform);
}

// Only "seconds" is honoured: 2.5 becomes 2500 ms. Playback that is already running is not moved;
// the position is used at the next start.
void Source::seek(double position, const std::string& unit) {
  if (unit == "seconds") _bufferPosition = position * 1000;
}

double Source::tell(const std::string& unit) const {
  if (unit != "seconds" || !_sound) return 0;
  return _sound->length() / 1000;
}

// A looping source that was not stopped replays through play(); its state is still "playing", so a
// new channel starts at _bufferPosition.
void Source::onComplete(kit::events::Event&) {
  if (_state != "stopped" && _looping) play();
}

}  // namespace gale2d::utils
