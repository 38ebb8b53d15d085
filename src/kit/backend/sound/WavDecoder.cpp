// Our own WAV reader: measured by its header first, then decoded whole or left in the file to stream, in
// the mixing format.
#include "kit/backend/sound/WavDecoder.hpp"

#include <cerrno>
#include <cstdint>
#include <new>
#include <optional>
#include <utility>

#include "kit/backend/sound/WavLayout.hpp"
#include "kit/backend/sound/WavReader.hpp"
#include "kit/backend/sound/WavStream.hpp"
#include "kit/utils/RegularFile.hpp"

namespace kit::backend {

namespace {

WavReader::ReadBytes fromFile(utils::RegularFile& file) {
  return [&file](std::uint64_t at, void* into, std::size_t count) {
    return count == 0 || file.readAt(at, into, count) == long(count);
  };
}

void refuse(const SoundRequest& request, int error) {
  if (request.refusedFor) *request.refusedFor = error;
}

// Music: the samples stay in the file. The first frame is decoded now, so that samples that cannot be
// decoded are refused at load rather than heard as silence.
std::shared_ptr<const Pcm> streamed(std::shared_ptr<Pcm> pcm, utils::RegularFile& file, WavLayout layout,
                                    const SoundRequest& request) {
  {
    WavReader probe(fromFile(file), layout, 0, WavReader::kStreamSliceBytes);
    std::int16_t frame[Pcm::kChannels];
    if (pcm->frames > 0 && probe.read(frame, 1) != 1) return nullptr;
  }
  int error = 0;
  pcm->stream = WavStream::make(file, std::move(layout), error);
  if (!pcm->stream) {
    refuse(request, error);
    return nullptr;
  }
  return pcm;
}

std::shared_ptr<const Pcm> decodeWav(utils::RegularFile& file, const SoundRequest& request) {
  std::optional<WavLayout> layout = WavLayout::read(file);
  if (!layout) return nullptr;
  const std::uint32_t rate = layout->format.rate;
  auto pcm = std::make_shared<Pcm>();
  pcm->path = file.path();
  pcm->frames = mixedFrames(layout->claimedFrames, rate);
  pcm->decodedBytes = std::size_t(pcm->frames) * Pcm::kChannels * sizeof(std::int16_t);
  pcm->lengthMs = double(layout->claimedFrames) * 1000.0 / rate;
  // A measure says what the header claims, however long, so that a caller can say why a sound is refused.
  if (request.mode == SoundRequest::Mode::Measure) return pcm;
  // Refused from the header, before a sample is read: what comes out is 176,400 bytes a second whatever
  // goes in, and the file's samples are read only up to the longest sound there may be.
  if (layout->claimedFrames > std::uint64_t(kMaxSoundSeconds) * rate) return nullptr;
  pcm->frames = mixedFrames(layout->frames, rate);
  pcm->lengthMs = double(layout->frames) * 1000.0 / rate;
  if (request.mode == SoundRequest::Mode::Stream)
    return streamed(std::move(pcm), file, std::move(*layout), request);
  if (pcm->decodedBytes > request.maxBytes || layout->dataLength > kMaxDecodedFileBytes) return nullptr;
  // The samples are the one big buffer: those in the mixing format are read straight into it, others come
  // a slice at a time, each decoded and let go before the next is read.
  WavReader reader(fromFile(file), *layout, 0, WavReader::kDecodeSliceBytes);
  pcm->samples.resize(std::size_t(pcm->frames) * Pcm::kChannels);
  const std::size_t got = reader.read(pcm->samples.data(), std::size_t(pcm->frames));
  if (reader.failed() || got != pcm->frames) return nullptr;
  return pcm;
}

}  // namespace

std::shared_ptr<const Pcm> decodeSoundAt(const std::string& path, const SoundRequest& request) {
  utils::RegularFile file(path);
  return decodeSound(file, request);
}

std::shared_ptr<const Pcm> decodeSound(utils::RegularFile& file, const SoundRequest& request) {
  try {
    return decodeWav(file, request);
  } catch (const std::bad_alloc&) {
    refuse(request, ENOMEM);
    return nullptr;
  }
}

}  // namespace kit::backend
