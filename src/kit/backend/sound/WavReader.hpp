// A WAV file's samples in the mixing format from any frame: one reader serves a whole decode and every
// streamed playback.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "kit/backend/Audio.hpp"
#include "kit/backend/sound/WavLayout.hpp"

namespace kit::backend {

class WavCodec;
class Resampler;

// Gives exactly the frames the layout promises from frame `first` on, each exactly what a reader from
// frame 0 gives there: the heard length is the file's frames over its rate, whatever the rate. Samples
// already in the mixing format are read straight into the caller's buffer. Others are read a slice of
// the file at a time and decoded a piece at a time into the resampler, which holds a window's width of
// input beyond its piece: what a reader holds stays small whatever the file claims, however long its
// ADPCM blocks.
class WavReader final : public Pcm::Reader {
 public:
  // Reads `count` bytes of the file at `at`: false on a failed or short read, or a file no longer as it
  // was checked.
  using ReadBytes = std::function<bool(std::uint64_t at, void* into, std::size_t count)>;

  // The most bytes of the file read at once, for a sound decoded whole and for a streamed playback (read
  // ahead on a thread of its own, which only needs a few slices a ring, so that every playback holds
  // little).
  static constexpr std::size_t kDecodeSliceBytes = 1 << 16;
  static constexpr std::size_t kStreamSliceBytes = 1 << 14;

  WavReader(ReadBytes readBytes, const WavLayout& layout, std::uint64_t first, std::size_t sliceBytes);
  ~WavReader() override;
  WavReader(const WavReader&) = delete;
  WavReader& operator=(const WavReader&) = delete;

  std::size_t read(std::int16_t* into, std::size_t frames) override;

  // Whether a read failed or a block could not be decoded: what it gave so far is all it gives.
  bool failed() const { return failed_; }

 private:
  // Decodes the next piece of frames into the resampler, or past it while they come before the start.
  bool decodePiece();
  // Keeps the bytes not yet decoded and reads on after them: false when none more come.
  bool refill();

  const ReadBytes readBytes_;
  const WavLayout layout_;
  std::uint64_t left_ = 0;  // frames of the mixing format still to give
  bool failed_ = false;
  // Samples read as they lie: the next frame.
  std::uint64_t next_ = 0;
  // Samples decoded: the codec, the bytes read and not yet decoded, and the resampler.
  std::unique_ptr<WavCodec> codec_;
  std::unique_ptr<Resampler> resampler_;
  std::vector<std::uint8_t> bytes_;
  std::size_t begin_ = 0, end_ = 0;  // the bytes of bytes_ not yet decoded
  std::uint64_t fileAt_ = 0;         // the next byte of the samples to read
  std::uint64_t decoded_ = 0;        // the next frame of the file to decode
  std::uint64_t start_ = 0;          // the first frame of the file the resampler takes
  bool finished_ = false;
};

}  // namespace kit::backend
