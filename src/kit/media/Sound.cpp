// A sound decoded once, or music opened to stream, and handed to the audio engine for each playback.
#include "kit/media/Sound.hpp"

#include "kit/backend/Audio.hpp"

namespace kit::media {

struct Sound::Impl {
  bool streaming = false;
  std::shared_ptr<const backend::Pcm> pcm;
};

Sound::Sound(const net::URLRequest& request, const SoundLoaderContext*, bool streaming,
             std::size_t maxDecodedBytes)
    : impl_(std::make_unique<Impl>()) {
  impl_->streaming = streaming;
  using Mode = backend::SoundRequest::Mode;
  impl_->pcm = backend::decode(
      request.url, {.mode = streaming ? Mode::Stream : Mode::Decode, .maxBytes = maxDecodedBytes});
}

std::optional<std::size_t> Sound::decodedBytesOf(const std::string& path) {
  const auto pcm = backend::decode(path, {.mode = backend::SoundRequest::Mode::Measure});
  return pcm ? std::optional(pcm->decodedBytes) : std::nullopt;
}

std::size_t Sound::heldBytes() const {
  return impl_->pcm ? impl_->pcm->samples.capacity() * sizeof(std::int16_t) : 0;
}

Sound::~Sound() = default;

bool Sound::loaded() const { return impl_->pcm != nullptr; }

double Sound::length() const { return impl_->pcm ? impl_->pcm->lengthMs : 0; }

bool Sound::streaming() const { return impl_->streaming; }

std::shared_ptr<SoundChannel> Sound::play(double startTime, int loops, const SoundTransform* transform) {
  return backend::audio().play(impl_->pcm, startTime, loops, transform ? *transform : SoundTransform{});
}

}  // namespace kit::media
