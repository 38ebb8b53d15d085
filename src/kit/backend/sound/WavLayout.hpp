// Where a WAV file's format and samples lie, and what its format chunk says of them, from its headers alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kit::utils {
class RegularFile;
}

namespace kit::backend {

// How the samples are coded.
enum class WavCoding {
  Unsigned8,
  Signed16,
  Signed24,
  Signed32,
  Float32,
  Float64,
  ALaw,
  MuLaw,
  ImaAdpcm,
  MsAdpcm,
};

// What a format chunk says of the samples, once it is one we read.
struct WavFormat {
  // Beyond 7.1 no layout says where a channel goes.
  static constexpr int kMaxChannels = 8;

  WavCoding coding = WavCoding::Signed16;
  int channels = 0;
  std::uint32_t rate = 0;
  // Bytes of a block, the smallest part of the samples that decodes on its own: a frame, or an ADPCM
  // block, which starts afresh from its own header.
  std::uint32_t blockBytes = 0;
  // Frames one block decodes to: 1, or an ADPCM block's count.
  std::uint32_t blockFrames = 1;
  // MS ADPCM's predictors, a pair of coefficients each.
  std::vector<std::int16_t> coefficients;

  // The format a format chunk's body describes; none when it is one we do not read.
  static std::optional<WavFormat> parse(const std::uint8_t* body, std::size_t length);

  // Whether the samples are already in the mixing format, interleaved 16-bit stereo at 44100 Hz, so that
  // they can be read as they lie.
  bool mixingFormat() const;
};

// A file's format and where its samples lie, every length cut to what the file holds.
struct WavLayout {
  WavFormat format;
  std::uint64_t dataAt = 0;
  std::uint32_t dataLength = 0;
  // Frames as the header counts them, a part ADPCM block whole: what a measure tells.
  std::uint64_t claimedFrames = 0;
  // Frames the samples decode to: whole frames in whole blocks. An ADPCM block cut short is left out, as
  // other players leave it.
  std::uint64_t frames = 0;

  // Walks the chunks of `file`, reading only their headers and the format; none when it is no WAV file we
  // read.
  static std::optional<WavLayout> read(utils::RegularFile& file);

  // The bytes of the samples that decode to `frames`: whole blocks, never a part block.
  std::uint64_t usedBytes() const { return frames / format.blockFrames * format.blockBytes; }
};

// `frames` at `rate` in frames of the mixing format, to the nearest.
std::uint64_t mixedFrames(std::uint64_t frames, std::uint32_t rate);

}  // namespace kit::backend
