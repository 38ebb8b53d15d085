// A decoded (or, for music, streamed) sound file that can be played any number of times at once.
#pragma once

#include <memory>
#include <string>

#include "kit/events/EventDispatcher.hpp"
#include "kit/media/SoundChannel.hpp"
#include "kit/media/SoundTransform.hpp"
#include "kit/net/URLRequest.hpp"

namespace kit::utils {
class RegularFile;
}

namespace kit::media {

class SoundLoaderContext;

class Sound : public events::EventDispatcher {
 public:
  // Reads the file at once; `loaded()` tells whether it could be read and decoded.
  Sound(const net::URLRequest& request, const SoundLoaderContext* context = nullptr, bool streaming = false);
  // The same from a file already opened.
  explicit Sound(utils::RegularFile& file, bool streaming = false);
  ~Sound() override;

  bool loaded() const;
  // Length in milliseconds; 0 for a sound that did not load.
  double length() const;
  // Whether it was opened as music (streaming); it is decoded whole all the same.
  bool streaming() const;
  // Always answers a channel, already playing (a sound that did not load plays silence and never ends).
  // `loops` is the number of repeats after the first pass, each from `startTime`. The playback is heard
  // once the event thread's current turn ends, so a transform assigned right after `play` is the first heard.
  std::shared_ptr<SoundChannel> play(double startTime = 0, int loops = 0,
                                     const SoundTransform* transform = nullptr);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace kit::media
