// Reading a WAV file's samples as they lie, or decoding and resampling them a piece at a time.
#include "kit/backend/sound/WavReader.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "kit/backend/sound/Resampler.hpp"
#include "kit/backend/sound/WavCodecs.hpp"

namespace kit::backend {

namespace {

// Frames decoded at once: few enough that the resampler's input stays a few kilobytes, many enough that
// each piece costs little beyond its frames.
constexpr std::size_t kPieceFrames = 1024;

}  // namespace

WavReader::WavReader(ReadBytes readBytes, const WavLayout& layout, std::uint64_t first,
                     std::size_t sliceBytes)
    : readBytes_(std::move(readBytes)), layout_(layout) {
  const std::uint64_t total = mixedFrames(layout_.frames, layout_.format.rate);
  first = std::min(first, total);
  left_ = total - first;
  if (layout_.format.mixingFormat()) {
    next_ = first;
    return;
  }
  codec_ = WavCodec::make(layout_.format);
  if (!codec_) {
    failed_ = true;
    return;
  }
  resampler_ = std::make_unique<Resampler>(layout_.format.rate, first);
  start_ = std::min(resampler_->firstInput(), layout_.frames);
  // Blocks decode on their own: from the start of the one that holds the first frame needed.
  const std::uint64_t block = start_ / layout_.format.blockFrames;
  decoded_ = block * layout_.format.blockFrames;
  fileAt_ = block * layout_.format.blockBytes;
  bytes_.resize(std::max(sliceBytes, 2 * codec_->unitBytes()));
}

WavReader::~WavReader() = default;

std::size_t WavReader::read(std::int16_t* into, std::size_t frames) {
  frames = std::size_t(std::min<std::uint64_t>(frames, left_));
  if (failed_ || frames == 0) return 0;
  std::size_t done = 0;
  if (!codec_) {
    const std::size_t bytes = frames * Pcm::kChannels * sizeof(std::int16_t);
    if (!readBytes_(layout_.dataAt + next_ * Pcm::kChannels * sizeof(std::int16_t), into, bytes)) {
      failed_ = true;
      return 0;
    }
    if constexpr (std::endian::native == std::endian::big) {
      for (std::size_t i = 0; i < frames * Pcm::kChannels; ++i)
        into[i] = std::int16_t(std::uint16_t(into[i]) << 8 | std::uint16_t(into[i]) >> 8);
    }
    next_ += frames;
    done = frames;
  } else {
    while (done < frames) {
      done += resampler_->get(into + done * Pcm::kChannels, frames - done);
      if (done == frames) break;
      if (decoded_ < layout_.frames) {
        if (!decodePiece()) {
          failed_ = true;
          break;
        }
      } else if (!finished_) {
        finished_ = true;
        resampler_->finish();
      } else {
        break;
      }
    }
  }
  left_ -= done;
  return done;
}

bool WavReader::decodePiece() {
  const bool before = decoded_ < start_;
  const std::uint64_t until = before ? start_ : layout_.frames;
  const auto want = std::size_t(std::min<std::uint64_t>(kPieceFrames, until - decoded_));
  float* out = resampler_->space(want);
  std::size_t made = 0;
  while (made < want) {
    const WavCodec::Decoded got =
        codec_->decode(bytes_.data() + begin_, end_ - begin_, out + made * Pcm::kChannels, want - made);
    if (!got.ok) return false;
    begin_ += got.bytes;
    made += got.frames;
    if (made < want && !refill()) return false;
  }
  decoded_ += want;
  // Frames before the start are decoded only for the state they leave.
  resampler_->commit(before ? 0 : want);
  return true;
}

bool WavReader::refill() {
  const std::size_t kept = end_ - begin_;
  std::memmove(bytes_.data(), bytes_.data() + begin_, kept);
  begin_ = 0;
  end_ = kept;
  const auto count =
      std::size_t(std::min<std::uint64_t>(bytes_.size() - kept, layout_.usedBytes() - fileAt_));
  if (count == 0 || !readBytes_(layout_.dataAt + fileAt_, bytes_.data() + kept, count)) return false;
  fileAt_ += count;
  end_ += count;
  return true;
}

}  // namespace kit::backend
