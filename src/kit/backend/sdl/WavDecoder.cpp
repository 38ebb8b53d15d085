// Our own WAV reader: measured by its header first, decoded by SDL a slice at a time, 16-bit stereo at 44100
// Hz.
#include "kit/backend/sdl/WavDecoder.hpp"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "kit/utils/RegularFile.hpp"

namespace kit::backend {

namespace {

struct WavDeleter {
  void operator()(Uint8* data) const { SDL_FreeWAV(data); }
};
struct StreamDeleter {
  void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};

// No recording uses rates outside these; SDL's converter overflows on extreme ratios, and a rate of a few
// hertz would multiply a small file's samples into hundreds of megabytes.
constexpr std::uint32_t kMinRate = 1000;
constexpr std::uint32_t kMaxRate = 768000;
// A format chunk is 16 to 40 bytes, a few hundred with the coefficients of MS ADPCM.
constexpr std::uint32_t kMaxFormatBytes = 1 << 16;
constexpr std::uint16_t kMsAdpcm = 2;
constexpr std::uint16_t kImaAdpcm = 0x11;
constexpr std::uint16_t kExtensible = 0xFFFE;
// The most chunks the walk looks at, SDL's own limit for WAVE files: a file of nothing but empty chunks
// would otherwise cost a step for every 8 bytes, a million for 8 MB and hundreds of millions for a sparse
// file of a few kilobytes on disk, all on the frame loop's thread.
constexpr int kMaxChunks = 10000;
// How much of the file the walk reads at once: neighbouring chunk headers take one system call, and a
// header followed by gigabytes of samples costs a few kilobytes of reading, not more.
constexpr std::size_t kHeaderPieceBytes = 1 << 13;
// About a megabyte of the file and of converted samples a slice: few enough slices that the frames the
// resampler rounds away where one ends go unheard, small enough that no slice costs much memory.
constexpr std::uint64_t kSliceBytes = 1 << 20;

std::uint16_t le16(const Uint8* at) { return std::uint16_t(at[0] | at[1] << 8); }
std::uint32_t le32(const Uint8* at) {
  return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 |
         std::uint32_t(at[3]) << 24;
}
void putLe32(Uint8* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = Uint8(value >> (8 * i));
}

bool readAt(utils::RegularFile& file, std::uint64_t at, void* into, std::size_t count) {
  if (count == 0) return true;
  return file.readAt(at, into, count) == long(count);
}

// The chunk headers of a file, read a piece of the file at a time.
class HeaderReader {
 public:
  explicit HeaderReader(utils::RegularFile& file) : file_(file), piece_(kHeaderPieceBytes) {}

  // The 8 bytes at `at`; false where the file holds fewer.
  bool header(std::uint64_t at, Uint8 (&into)[8]) {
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
  std::vector<Uint8> piece_;
  std::uint64_t start_ = 0;
  std::size_t filled_ = 0;
};

// Where a file's format and samples lie.
struct Layout {
  std::vector<Uint8> format;  // the format chunk's body
  std::uint64_t dataAt = 0;
  std::uint32_t dataLength = 0;
};

// Walks the chunks, looking at their headers only: the samples are not read here. The format may come
// before or after the samples, with other chunks anywhere, up to kMaxChunks of them. A length past the file's
// end is cut to what the file holds, as SDL treats a truncated chunk; a file starting straight with "WAVE",
// its RIFF header missing, is read as SDL reads it.
std::optional<Layout> layoutOf(utils::RegularFile& file, std::uint64_t size) {
  Uint8 head[12];
  std::uint64_t at = 0;
  if (size >= 12 && readAt(file, 0, head, 12) && std::memcmp(head, "RIFF", 4) == 0 &&
      std::memcmp(head + 8, "WAVE", 4) == 0) {
    at = 12;
  } else if (size >= 4 && readAt(file, 0, head, 4) && std::memcmp(head, "WAVE", 4) == 0) {
    at = 4;
  } else {
    return std::nullopt;
  }
  Layout found;
  bool format = false, data = false;
  HeaderReader headers(file);
  Uint8 chunk[8];
  int walked = 0;
  while (!(format && data) && at + 8 <= size && headers.header(at, chunk)) {
    if (++walked > kMaxChunks) return std::nullopt;
    const std::uint64_t body = at + 8;
    const auto length = std::uint32_t(std::min<std::uint64_t>(le32(chunk + 4), size - body));
    if (!format && std::memcmp(chunk, "fmt ", 4) == 0) {
      if (length < 16 || length > kMaxFormatBytes) return std::nullopt;
      found.format.resize(length);
      if (!readAt(file, body, found.format.data(), length)) return std::nullopt;
      format = true;
    } else if (!data && std::memcmp(chunk, "data", 4) == 0) {
      found.dataAt = body;
      found.dataLength = length;
      data = true;
    }
    // Chunks start on even offsets: an odd length is followed by a pad byte.
    at = body + length + (length & 1);
  }
  if (!format || !data) return std::nullopt;
  return found;
}

// Frames that one block of the file decodes to: one for PCM and the companded formats, the count the
// format chunk gives for ADPCM; 0 when that count is missing.
std::uint32_t framesPerBlock(const std::vector<Uint8>& format) {
  std::uint16_t tag = le16(format.data());
  if (tag == kExtensible && format.size() >= 26) tag = le16(format.data() + 24);
  if (tag != kMsAdpcm && tag != kImaAdpcm) return 1;
  if (format.size() < 20 || le16(format.data() + 16) < 2) return 0;
  return le16(format.data() + 18);
}

// A file of its own for a slice of the samples: the format chunk, then a data chunk of `length` bytes
// whose room is left for the caller. SDL decodes each slice on its own, which holds for every format it
// reads: ADPCM's blocks each start afresh.
std::size_t sliceHeader(std::vector<Uint8>& out, const std::vector<Uint8>& format, std::uint64_t length) {
  const std::size_t pad = format.size() & 1;
  const std::size_t header = 12 + 8 + format.size() + pad + 8;
  out.assign(header + length, 0);
  std::memcpy(out.data(), "RIFF", 4);
  putLe32(out.data() + 4, std::uint32_t(out.size() - 8));
  std::memcpy(out.data() + 8, "WAVEfmt ", 8);
  putLe32(out.data() + 16, std::uint32_t(format.size()));
  std::memcpy(out.data() + 20, format.data(), format.size());
  std::memcpy(out.data() + header - 8, "data", 4);
  putLe32(out.data() + header - 4, std::uint32_t(length));
  return header;
}

// A file's layout and what its format chunk says of the samples, from the headers alone.
struct Measured {
  Layout layout;
  std::uint32_t rate = 0;
  std::uint16_t blockAlign = 0;
  std::uint32_t perBlock = 0;
  std::uint64_t blocks = 0;
};

std::optional<Measured> measure(utils::RegularFile& file) {
  const std::uint64_t size = file.size();
  if (!file.isOpen() || size == 0) return std::nullopt;
  std::optional<Layout> layout = layoutOf(file, size);
  if (!layout) return std::nullopt;
  Measured found{std::move(*layout)};
  const std::vector<Uint8>& format = found.layout.format;
  const std::uint16_t channels = le16(format.data() + 2);
  found.rate = le32(format.data() + 4);
  found.blockAlign = le16(format.data() + 12);
  found.perBlock = framesPerBlock(format);
  if (channels == 0 || found.blockAlign == 0 || found.perBlock == 0 || found.rate < kMinRate ||
      found.rate > kMaxRate)
    return std::nullopt;
  // A part frame is dropped, a part ADPCM block still decodes to some frames.
  const std::uint64_t data = found.layout.dataLength;
  found.blocks =
      found.perBlock == 1 ? data / found.blockAlign : (data + found.blockAlign - 1) / found.blockAlign;
  return found;
}

using Decoded = std::unique_ptr<Uint8, WavDeleter>;

// SDL's reading of a slice that sliceHeader made: false when SDL cannot read it. An empty data chunk
// comes back as no buffer at all.
bool loadSlice(const std::vector<Uint8>& slice, SDL_AudioSpec& spec, Decoded& samples, Uint32& length) {
  Uint8* raw = nullptr;
  SDL_RWops* source = SDL_RWFromConstMem(slice.data(), int(slice.size()));
  if (!source || !SDL_LoadWAV_RW(source, 1, &spec, &raw, &length)) return false;
  samples.reset(raw);
  return true;
}

// Music: the samples stay in the file, behind a header of our own that says what the walk found, so a
// player reads exactly the format and samples checked here. One slice is decoded and dropped, so that a
// format SDL cannot read is refused now rather than heard as silence.
std::shared_ptr<const Pcm> streamed(std::shared_ptr<Pcm> pcm, utils::RegularFile& file,
                                    const Layout& layout) {
  const std::uint64_t blockAlign = le16(layout.format.data() + 12);
  const std::uint64_t length = std::min<std::uint64_t>(layout.dataLength, blockAlign * 64);
  std::vector<Uint8> slice;
  const std::size_t header = sliceHeader(slice, layout.format, length);
  if (!readAt(file, layout.dataAt, slice.data() + header, length)) return nullptr;
  SDL_AudioSpec spec;
  Decoded samples;
  Uint32 rawLength = 0;
  if (!loadSlice(slice, spec, samples, rawLength)) return nullptr;

  auto stream = std::make_shared<Pcm::Stream>();
  // A descriptor of its own, for the player's reads long after the loader let the checked file go.
  stream->file = ::dup(file.descriptor());
  if (stream->file < 0) return nullptr;
  sliceHeader(stream->head, layout.format, 0);
  putLe32(stream->head.data() + 4,
          std::uint32_t(std::min<std::uint64_t>(header - 8 + layout.dataLength, UINT32_MAX)));
  putLe32(stream->head.data() + header - 4, layout.dataLength);
  stream->at = layout.dataAt;
  stream->length = layout.dataLength;
  pcm->stream = std::move(stream);
  return pcm;
}

}  // namespace

std::shared_ptr<const Pcm> decodeSoundAt(const std::string& path, const SoundRequest& request) {
  utils::RegularFile file(path);
  return decodeSound(file, request);
}

std::shared_ptr<const Pcm> decodeSound(utils::RegularFile& file, const SoundRequest& request) {
  const std::optional<Measured> measured = measure(file);
  if (!measured) return nullptr;
  const Layout* layout = &measured->layout;
  const std::vector<Uint8>& format = layout->format;
  const std::uint32_t rate = measured->rate;
  const std::uint16_t blockAlign = measured->blockAlign;
  const std::uint32_t perBlock = measured->perBlock;
  const std::uint64_t blocks = measured->blocks;
  // The resampler may give a few frames more than the exact ratio; room is kept for them.
  const std::size_t room =
      (std::size_t(double(blocks * perBlock) * Pcm::kRate / rate) + 1024) * Pcm::kChannels;
  const double seconds = double(blocks * perBlock) / rate;

  auto pcm = std::make_shared<Pcm>();
  pcm->path = file.path();
  pcm->decodedBytes = room * sizeof(std::int16_t);
  pcm->lengthMs = seconds * 1000.0;
  // A measure says what the header claims, however long, so that a caller can say why a sound is refused.
  if (request.mode == SoundRequest::Mode::Measure) return pcm;
  // Refused from the header, before a sample is read: what comes out is 176,400 bytes a second whatever
  // goes in, and the file's samples are read only up to the longest sound there may be.
  if (blocks * perBlock > std::uint64_t(kMaxSoundSeconds) * rate) return nullptr;
  // SDL_mixer's music player reads every format SDL does but ADPCM.
  if (request.mode == SoundRequest::Mode::Stream && perBlock == 1)
    return streamed(std::move(pcm), file, *layout);
  if (pcm->decodedBytes > request.maxBytes) return nullptr;
  auto& samples = pcm->samples;
  // The samples are the one big buffer: the file comes a slice at a time, each converted and let go
  // before the next is read, and the stream holds no more than a slice.
  samples.reserve(room);
  std::unique_ptr<SDL_AudioStream, StreamDeleter> stream;
  auto drain = [&stream, &samples] {
    for (int available; (available = SDL_AudioStreamAvailable(stream.get())) > 0;) {
      const std::size_t at = samples.size();
      samples.resize(at + std::size_t(available) / sizeof(std::int16_t));
      const int got = SDL_AudioStreamGet(stream.get(), samples.data() + at, available);
      samples.resize(at + std::size_t(std::max(got, 0)) / sizeof(std::int16_t));
      if (got <= 0) return got == 0;
    }
    return true;
  };
  const std::uint64_t sliceBlocks = std::max<std::uint64_t>(
      1, std::min<std::uint64_t>(kSliceBytes / blockAlign, kSliceBytes / 4 * rate / Pcm::kRate / perBlock));
  std::vector<Uint8> slice;
  std::uint64_t frames = 0;
  int frameBytes = 0;
  std::uint64_t done = 0;
  // Once at least, so that a file without samples still has its format checked.
  do {
    const std::uint64_t rest = layout->dataLength - done;
    std::uint64_t length = std::min(rest, sliceBlocks * blockAlign);
    // The last slice takes the bytes of a part block too.
    if (rest - length < blockAlign) length = rest;
    const std::size_t header = sliceHeader(slice, format, length);
    if (!readAt(file, layout->dataAt + done, slice.data() + header, length)) return nullptr;
    done += length;

    SDL_AudioSpec spec;
    Decoded decoded;
    Uint32 rawLength = 0;
    if (!loadSlice(slice, spec, decoded, rawLength)) return nullptr;
    if (!stream) {
      frameBytes = int(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
      if (frameBytes <= 0) return nullptr;
      stream.reset(SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_S16SYS, Pcm::kChannels,
                                      Pcm::kRate));
      if (!stream) return nullptr;
    }
    const Uint32 sliceFrames = rawLength / Uint32(frameBytes);
    frames += sliceFrames;
    // An empty data chunk comes back as no buffer at all.
    if (sliceFrames > 0 &&
        (SDL_AudioStreamPut(stream.get(), decoded.get(), int(sliceFrames) * frameBytes) != 0 || !drain()))
      return nullptr;
  } while (done < layout->dataLength);
  if (SDL_AudioStreamFlush(stream.get()) != 0 || !drain()) return nullptr;
  pcm->lengthMs = double(frames) * 1000.0 / rate;
  // Whole frames only, so a mixer never reads half of one.
  samples.resize(samples.size() / Pcm::kChannels * Pcm::kChannels);
  return pcm;
}

}  // namespace kit::backend
