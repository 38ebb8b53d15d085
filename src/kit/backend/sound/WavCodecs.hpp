// The sample codings of WAV files, each turned into stereo float frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "kit/backend/sound/WavLayout.hpp"

namespace kit::backend {

// Decodes a format's samples, block after block from the start of any block, in pieces of any size: an
// ADPCM block of tens of thousands of frames comes and goes a little at a time, its state kept between
// the pieces. Frames come out as interleaved stereo floats from -1 to 1: one channel is heard on both
// sides, two as they are, more mixed down to two by where their layout places them.
class WavCodec {
 public:
  struct Decoded {
    std::size_t frames = 0;  // frames made
    std::size_t bytes = 0;   // bytes taken
    bool ok = true;          // false when a block cannot be decoded: what came before it is all there is
  };

  // None for a format that `WavFormat::parse` does not give.
  static std::unique_ptr<WavCodec> make(const WavFormat& format);

  virtual ~WavCodec() = default;

  // Decodes up to `frames` frames from the `count` bytes at `in`, which carry on from where the last call
  // stopped (the first call's from the start of a block), into `out`. Only whole units are taken (a frame,
  // an ADPCM block's header or group), so a call that makes fewer frames than asked wants more bytes than
  // it was given: the ones it left come again at the start of the next call. The rest of a block past its
  // last frame is taken too, as far as `count` reaches.
  virtual Decoded decode(const std::uint8_t* in, std::size_t count, float* out, std::size_t frames) = 0;
  // The most bytes one unit may take: the least a caller must be able to give at once.
  virtual std::size_t unitBytes() const = 0;
};

}  // namespace kit::backend
