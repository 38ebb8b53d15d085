// The chunk walk of a WAV file and the reading of its format chunk.
#include "kit/backend/sound/WavLayout.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kit/backend/Audio.hpp"
#include "kit/utils/RegularFile.hpp"

namespace kit::backend {

namespace {

// No recording uses rates outside these, and a rate of a few hertz would multiply a small file's samples
// into hundreds of megabytes.
constexpr std::uint32_t kMinRate = 1000;
constexpr std::uint32_t kMaxRate = 768000;
// A format chunk is 16 to 40 bytes, a few hundred with the coefficients of MS ADPCM.
constexpr std::uint32_t kMaxFormatBytes = 1 << 16;
// The most chunks the walk looks at, as other readers of WAVE files limit it: a file of nothing but empty
// chunks would otherwise cost a step for every 8 bytes, a million for 8 MB and hundreds of millions for a
// sparse file of a few kilobytes on disk, all on the frame loop's thread.
constexpr int kMaxChunks = 10000;
// How much of the file the walk reads at once: neighbouring chunk headers take one system call, and a
// header followed by gigabytes of samples costs a few kilobytes of reading, not more.
constexpr std::size_t kHeaderPieceBytes = 1 << 13;

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kMsAdpcm = 2;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kALaw = 6;
constexpr std::uint16_t kMuLaw = 7;
constexpr std::uint16_t kImaAdpcm = 0x11;
constexpr std::uint16_t kExtensible = 0xFFFE;
// The sub-format of an extensible format is a GUID whose first two bytes are the format's tag and whose
// other fourteen are these.
constexpr std::uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
// MS ADPCM's seven predictors, which every file carries first and decoders may take as given.
constexpr std::int16_t kMsPredictors[14] = {256, 0, 512, -256, 0, 0, 192, 64, 240, 0, 460, -208, 392, -232};
// The most predictors a file may add to those.
constexpr std::size_t kMaxMsPredictors = 256;

std::uint16_t le16(const std::uint8_t* at) { return std::uint16_t(at[0] | at[1] << 8); }
std::uint32_t le32(const std::uint8_t* at) {
  return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 |
         std::uint32_t(at[3]) << 24;
}

bool readAt(utils::RegularFile& file, std::uint64_t at, void* into, std::size_t count) {
  return count == 0 || file.readAt(at, into, count) == long(count);
}

// The chunk headers of a file, read a piece of the file at a time.
class HeaderReader {
 public:
  explicit HeaderReader(utils::RegularFile& file) : file_(file), piece_(kHeaderPieceBytes) {}

  // The 8 bytes at `at`; false where the file holds fewer.
  bool header(std::uint64_t at, std::uint8_t (&into)[8]) {
    if (at < start_ || at + 8 > start_ + filled_) {
      const long got = file_.readAt(at, piece_.data(), piece_.size());
      if (got < 0) return false;
      start_ = at;
      filled_ = std::size_t(got);
      if (filled_ < 8) return false;
    }
    std::memcpy(into, piece_.data() + (at - start_), 8);
    return true;
  }

 private:
  utils::RegularFile& file_;
  std::vector<std::uint8_t> piece_;
  std::uint64_t start_ = 0;
  std::size_t filled_ = 0;
};

// The frames an ADPCM block decodes to, which the format chunk gives after its extension's size; 0 when
// it is missing.
std::uint32_t adpcmBlockFrames(const std::uint8_t* body, std::size_t length) {
  if (length < 20 || le16(body + 16) < 2) return 0;
  return le16(body + 18);
}

bool readImaAdpcm(WavFormat& format, const std::uint8_t* body, std::size_t length, std::uint16_t bits) {
  const auto channels = std::uint32_t(format.channels);
  format.blockFrames = adpcmBlockFrames(body, length);
  if (bits != 4 || format.blockFrames == 0 || format.blockBytes < 4 * channels || format.blockBytes % 4 != 0)
    return false;
  // After its header's frame, a block holds groups of 4 bytes of each channel in turn, 8 frames a group,
  // the last one with room for all 8 however few it holds.
  const std::uint32_t groups = (format.blockFrames - 1 + 7) / 8;
  return groups * 4 * channels <= format.blockBytes - 4 * channels;
}

bool readMsAdpcm(WavFormat& format, const std::uint8_t* body, std::size_t length, std::uint16_t bits) {
  const auto channels = std::uint32_t(format.channels);
  format.blockFrames = adpcmBlockFrames(body, length);
  // A block's header gives each channel's first two frames; a byte then holds a frame of two channels, or
  // two frames of one.
  if (bits != 4 || channels > 2 || format.blockFrames < 2 || format.blockBytes < 7 * channels || length < 22)
    return false;
  if (format.blockFrames - 2 > (format.blockBytes - 7 * channels) * 2 / channels) return false;
  const std::size_t count = le16(body + 20);
  if (count < 7 || count > kMaxMsPredictors || length < 22 + 4 * count || le16(body + 16) < 4 + 4 * count)
    return false;
  format.coefficients.resize(2 * count);
  for (std::size_t i = 0; i < 2 * count; ++i) format.coefficients[i] = std::int16_t(le16(body + 22 + 2 * i));
  return std::equal(std::begin(kMsPredictors), std::end(kMsPredictors), format.coefficients.begin());
}

}  // namespace

std::optional<WavFormat> WavFormat::parse(const std::uint8_t* body, std::size_t length) {
  if (length < 16) return std::nullopt;
  std::uint16_t tag = le16(body);
  if (tag == kExtensible) {
    if (length < 40 || le16(body + 16) < 22 || std::memcmp(body + 26, kGuidTail, sizeof kGuidTail) != 0)
      return std::nullopt;
    tag = le16(body + 24);
    // Its extension holds the channels' places where MS ADPCM would hold its predictors.
    if (tag == kMsAdpcm) return std::nullopt;
  }
  WavFormat format;
  format.channels = le16(body + 2);
  format.rate = le32(body + 4);
  format.blockBytes = le16(body + 12);
  const std::uint16_t bits = le16(body + 14);
  if (format.channels < 1 || format.channels > WavFormat::kMaxChannels || format.rate < kMinRate ||
      format.rate > kMaxRate || format.blockBytes == 0)
    return std::nullopt;
  // Samples of whole bytes fill their frames exactly.
  const bool packed = bits % 8 == 0 && format.blockBytes == std::uint32_t(format.channels) * bits / 8;
  bool known = packed;
  switch (tag) {
    case kPcm:
      switch (bits) {
        case 8:
          format.coding = WavCoding::Unsigned8;
          break;
        case 16:
          format.coding = WavCoding::Signed16;
          break;
        case 24:
          format.coding = WavCoding::Signed24;
          break;
        case 32:
          format.coding = WavCoding::Signed32;
          break;
        default:
          known = false;
      }
      break;
    case kFloat:
      format.coding = bits == 64 ? WavCoding::Float64 : WavCoding::Float32;
      known = packed && (bits == 32 || bits == 64);
      break;
    case kALaw:
    case kMuLaw:
      format.coding = tag == kALaw ? WavCoding::ALaw : WavCoding::MuLaw;
      known = packed && bits == 8;
      break;
    case kImaAdpcm:
      format.coding = WavCoding::ImaAdpcm;
      known = readImaAdpcm(format, body, length, bits);
      break;
    case kMsAdpcm:
      format.coding = WavCoding::MsAdpcm;
      known = readMsAdpcm(format, body, length, bits);
      break;
    default:
      known = false;
  }
  if (!known) return std::nullopt;
  return format;
}

bool WavFormat::mixingFormat() const {
  return coding == WavCoding::Signed16 && channels == Pcm::kChannels && rate == std::uint32_t(Pcm::kRate);
}

// Looks at the chunks' headers only: the samples are not read here. The format may come before or after
// the samples, with other chunks anywhere, up to kMaxChunks of them. A length past the file's end is cut to
// what the file holds, as a truncated chunk is read everywhere; a file starting straight with "WAVE", its
// RIFF header missing, is read too, as other readers read it.
std::optional<WavLayout> WavLayout::read(utils::RegularFile& file) {
  const std::uint64_t size = file.size();
  if (!file.isOpen() || size == 0) return std::nullopt;
  std::uint8_t head[12];
  std::uint64_t at = 0;
  if (size >= 12 && readAt(file, 0, head, 12) && std::memcmp(head, "RIFF", 4) == 0 &&
      std::memcmp(head + 8, "WAVE", 4) == 0) {
    at = 12;
  } else if (size >= 4 && readAt(file, 0, head, 4) && std::memcmp(head, "WAVE", 4) == 0) {
    at = 4;
  } else {
    return std::nullopt;
  }
  WavLayout found;
  std::optional<WavFormat> format;
  bool data = false;
  HeaderReader headers(file);
  std::uint8_t chunk[8];
  int walked = 0;
  while (!(format && data) && at + 8 <= size && headers.header(at, chunk)) {
    if (++walked > kMaxChunks) return std::nullopt;
    const std::uint64_t body = at + 8;
    const auto length = std::uint32_t(std::min<std::uint64_t>(le32(chunk + 4), size - body));
    if (!format && std::memcmp(chunk, "fmt ", 4) == 0) {
      if (length < 16 || length > kMaxFormatBytes) return std::nullopt;
      std::vector<std::uint8_t> bytes(length);
      if (!readAt(file, body, bytes.data(), length)) return std::nullopt;
      format = WavFormat::parse(bytes.data(), bytes.size());
      if (!format) return std::nullopt;
    } else if (!data && std::memcmp(chunk, "data", 4) == 0) {
      found.dataAt = body;
      found.dataLength = length;
      data = true;
    }
    // Chunks start on even offsets: an odd length is followed by a pad byte.
    at = body + length + (length & 1);
  }
  if (!format || !data) return std::nullopt;
  found.format = std::move(*format);
  const WavFormat& f = found.format;
  // A part frame is left out; a part ADPCM block is counted whole by the header's reckoning, and left out
  // of what is decoded.
  const std::uint64_t whole = found.dataLength / f.blockBytes;
  const bool part = found.dataLength % f.blockBytes != 0 && f.blockFrames > 1;
  found.frames = whole * f.blockFrames;
  found.claimedFrames = (whole + (part ? 1 : 0)) * f.blockFrames;
  return found;
}

std::uint64_t mixedFrames(std::uint64_t frames, std::uint32_t rate) {
  return std::uint64_t(std::llround(double(frames) * Pcm::kRate / rate));
}

}  // namespace kit::backend
