// A sound decoded once and handed to the audio engine for each playback.
#include "kit/media/Sound.hpp"

#include "kit/backend/Audio.hpp"
#include "kit/utils/RegularFile.hpp"

namespace kit::media {

struct Sound::Impl {
  bool streaming = false;
  std::shared_ptr<const backend::Pcm> pcm;
};

Sound::Sound(const net::URLRequest& request, const SoundLoaderContext*, bool streaming)
    : impl_(std::make_unique<Impl>()) {
  impl_->streaming = streaming;
  utils::RegularFile file(request.url);
  // Music is decoded whole as well: playbacks of one sound overlap, each on its own mixer channel.
  impl_->pcm = backend::decode(file);
}

Sound::Sound(utils::RegularFile& file, bool streaming) : impl_(std::make_unique<Impl>()) {
  impl_->streaming = streaming;
  impl_->pcm = backend::decode(file);
}

Sound::~Sound() = default;

bool Sound::loaded() const { return impl_->pcm != nullptr; }

double Sound::length() const { return impl_->pcm ? impl_->pcm->lengthMs : 0; }

bool Sound::streaming() const { return impl_->streaming; }

std::shared_ptr<SoundChannel> Sound::play(double startTime, int loops, const SoundTransform* transform) {
  return backend::audio().play(impl_->pcm, startTime, loops, transform ? *transform : SoundTransform{});
}

}  // namespace kit::media
