// A decoded (or, for music, streamed) sound file that can be played any number of times at once, streamed
// or not.
#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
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
  // Reads the file at once, or for a streaming sound what checks it; `loaded()` tells whether it could be
  // read and decoded.
  Sound(const net::URLRequest& request, const SoundLoaderContext* context = nullptr, bool streaming = false);
  // The same from a file already opened. A sound decoded whole that would take more than
  // `maxDecodedBytes` is not loaded.
  explicit Sound(utils::RegularFile& file, bool streaming = false,
                 std::size_t maxDecodedBytes = std::numeric_limits<std::size_t>::max());
  ~Sound() override;

  // What the header of `file` says, however long the sound: its length in milliseconds and what it takes
  // decoded whole; none when the file is no sound at all.
  struct Measure {
    double lengthMs;
    std::size_t decodedBytes;
  };
  static std::optional<Measure> measure(utils::RegularFile& file);

  bool loaded() const;
  // The system's error number when it did not load for want of a descriptor or of memory, which is no
  // fault of the file; 0 otherwise.
  int refusedFor() const;
  // Length in milliseconds; 0 for a sound that did not load.
  double length() const;
  // Whether it was opened as music (streaming): each playback then reads its samples from the file as it
  // plays, which changes nothing in what is heard.
  bool streaming() const;
  // Memory its decoded samples hold: 0 when streamed or not loaded.
  std::size_t heldBytes() const;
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
