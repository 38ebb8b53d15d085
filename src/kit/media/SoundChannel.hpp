// One playback of a sound: it can be stopped, reports its position, and announces a natural end
// with SOUND_COMPLETE on the event thread.
#pragma once

#include <cstdint>
#include <memory>

#include "kit/events/EventDispatcher.hpp"
#include "kit/media/SoundTransform.hpp"

namespace kit::media {

class SoundChannel : public events::EventDispatcher {
 public:
  ~SoundChannel() override = default;

  virtual void stop() = 0;
  // Milliseconds played so far.
  virtual double position() const = 0;
  virtual SoundTransform soundTransform() const = 0;
  virtual void setSoundTransform(const SoundTransform& transform) = 0;
};

}  // namespace kit::media
