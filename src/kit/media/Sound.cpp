// A sound decoded once, or music opened to stream, and handed to the audio engine for each playback.
#include "kit/media/Sound.hpp"

#include "kit/backend/Audio.hpp"
#include "kit/utils/RegularFile.hpp"

namespace kit::media {

using Mode = backend::SoundRequest::Mode;

// Shared by both constructors; pcm stays null when decoding fails, which is what loaded(),
// length() and heldBytes() test.
struct Sound::Impl {
  bool streaming = false;
  std::shared_ptr<const backend::Pcm> pcm;
  // Passed to the decoder by address in its request, so the decoder can fill it in; it starts at
  // 0.
  int refusedFor = 0;
};

// The loader context is ignored; the request's url is opened as a regular file, and maxBytes is
// left at the request's default.
Sound::Sound(const net::URLRequest& request, const SoundLoaderContext*, bool streaming)
    : impl_(std::make_unique<Impl>()) {
  impl_->streaming = streaming;
  utils::RegularFile file(request.url);
  impl_->pcm = backend::decode(
      file, {.mode = streaming ? Mode::Stream : Mode::Decode, .refusedFor = &impl_->refusedFor});
}

Sound::Sound(utils::RegularFile& file, bool streaming, std::size_t maxDecodedBytes)
    : impl_(std::make_unique<Impl>()) {
  impl_->streaming = streaming;
  impl_->pcm = backend::decode(file, {.mode = streaming ? Mode::Stream : Mode::Decode,
                                      .maxBytes = maxDecodedBytes,
                                      .refusedFor = &impl_->refusedFor});
}

std::optional<Sound::Measure> Sound::measure(utils::RegularFile& file) {
  // Measure mode is asked for here; only the answer's length and decoded size are copied out.
  const auto pcm = backend::decode(file, {.mode = Mode::Measure});
  if (!pcm) return std::nullopt;
  return Measure{pcm->lengthMs, pcm->decodedBytes};
}

std::size_t Sound::heldBytes() const {
  // Counts the vector's capacity rather than its size, because the reserved memory is what it
  // holds; each 16-bit sample is two bytes.
  return impl_->pcm ? impl_->pcm->samples.capacity() * sizeof(std::int16_t) : 0;
}

Sound::~Sound() = default;

bool Sound::loaded() const { return impl_->pcm != nullptr; }

int Sound::refusedFor() const { return impl_->refusedFor; }

double Sound::length() const { return impl_->pcm ? impl_->pcm->lengthMs : 0; }

bool Sound::streaming() const { return impl_->streaming; }

std::shared_ptr<SoundChannel> Sound::play(double startTime, int loops, const SoundTransform* transform) {
  // A null transform plays at volume 1 and pan 0; the pcm is handed over as it is, null included.
  return backend::audio().play(impl_->pcm, startTime, loops, transform ? *transform : SoundTransform{});
}

}  // namespace kit::media
