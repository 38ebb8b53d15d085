// Our own WAV reader: measured by its header first, decoded by SDL a slice at a time, 16-bit stereo at 44100
// Hz.
#include "kit/backend/sdl/WavDecoder.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "kit/backend/sound/Resampler.hpp"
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
// How much of the file, and of converted frames, one slice of a sound decoded whole may take: few slices,
// none costing much memory.
constexpr std::uint64_t kDecodeSliceBytes = 1 << 20;
// The same for a streamed playback, read ahead on a thread of its own: small, since every playback holds
// one slice, and still a few slices a buffer at the highest rates.
constexpr std::uint64_t kStreamSliceBytes = 1 << 14;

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
  // Frames in the file: at first as the header counts them, a part ADPCM block whole; then exact.
  std::uint64_t frames = 0;

  // The frames in the mixing format.
  std::uint64_t mixedFrames() const {
    return std::uint64_t(std::llround(double(frames) * Pcm::kRate / rate));
  }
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
  found.frames = found.blocks * found.perBlock;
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

// Reads `count` bytes of the sound's file at `at`: false on a failed or short read.
using ReadBytes = std::function<bool(std::uint64_t at, void* into, std::size_t count)>;

// Converts a sound's samples to the mixing format from any frame on, reading whole blocks a slice at a
// time, each a small WAV of its own that SDL decodes (ADPCM's blocks each start afresh, so every format it
// reads decodes in slices), then to stereo by SDL's converter and to the mixing rate by our resampler,
// whose clock is exact. It gives exactly the frames the header promises from there: the heard length is
// the file's frames over its rate, whatever the rate.
class WavReader final : public Pcm::Reader {
 public:
  WavReader(ReadBytes readBytes, Measured sound, std::uint64_t first, std::uint64_t sliceBytes)
      : readBytes_(std::move(readBytes)), sound_(std::move(sound)), resampler_(sound_.rate) {
    const std::uint64_t total = sound_.mixedFrames();
    first = std::min(first, total);
    left_ = total - first;
    const std::uint64_t from =
        std::min(sound_.frames, std::uint64_t(std::llround(double(first) * sound_.rate / Pcm::kRate)));
    nextBlock_ = from / sound_.perBlock;
    skipFrames_ = from % sound_.perBlock;
    sliceBlocks_ = std::max<std::uint64_t>(
        1, std::min(sliceBytes / sound_.blockAlign, sliceBytes / (Pcm::kChannels * sizeof(std::int16_t)) *
                                                        sound_.rate / Pcm::kRate / sound_.perBlock));
  }

  std::size_t read(std::int16_t* into, std::size_t frames) override {
    std::size_t done = 0;
    frames = std::size_t(std::min<std::uint64_t>(frames, left_));
    while (done < frames && !failed_) {
      const std::size_t got = resampler_.get(into + done * Pcm::kChannels, frames - done);
      done += got;
      if (got > 0) continue;
      if (nextBlock_ < sound_.blocks) {
        failed_ = !feed();
      } else if (!finished_) {
        finished_ = true;
        resampler_.finish();
      } else {
        // Nothing more comes out: what the header still promises is silence.
        std::fill(into + done * Pcm::kChannels, into + frames * Pcm::kChannels, std::int16_t(0));
        done = frames;
      }
    }
    left_ -= done;
    return done;
  }

  // Whether a read or SDL's decoding failed: what it gave so far is all it gives.
  bool failed() const { return failed_; }

 private:
  // One slice of whole blocks (the last one with the bytes of a part block) through the converter into
  // the resampler.
  bool feed() {
    const std::uint64_t dataLength = sound_.layout.dataLength;
    const std::uint64_t at = nextBlock_ * sound_.blockAlign;
    std::uint64_t length = std::min(dataLength - at, sliceBlocks_ * sound_.blockAlign);
    if (nextBlock_ + sliceBlocks_ >= sound_.blocks) length = dataLength - at;
    nextBlock_ = std::min(sound_.blocks, nextBlock_ + sliceBlocks_);
    const std::size_t header = sliceHeader(slice_, sound_.layout.format, length);
    if (!readBytes_(sound_.layout.dataAt + at, slice_.data() + header, std::size_t(length))) return false;
    SDL_AudioSpec spec;
    Decoded decoded;
    Uint32 rawLength = 0;
    if (!loadSlice(slice_, spec, decoded, rawLength)) return false;
    if (!stream_) {
      frameBytes_ = std::uint32_t(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
      if (frameBytes_ == 0) return false;
      // Stereo floats at the file's own rate: SDL converts formats and channels, never the rate.
      stream_.reset(
          SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_F32SYS, Pcm::kChannels, spec.freq));
      if (!stream_) return false;
    }
    const std::uint64_t sliceFrames = rawLength / frameBytes_;
    const std::uint64_t skip = std::min(skipFrames_, sliceFrames);
    skipFrames_ -= skip;
    // An empty data chunk comes back as no buffer at all.
    if (sliceFrames > skip && SDL_AudioStreamPut(stream_.get(), decoded.get() + skip * frameBytes_,
                                                 int((sliceFrames - skip) * frameBytes_)) != 0)
      return false;
    if (nextBlock_ == sound_.blocks && SDL_AudioStreamFlush(stream_.get()) != 0) return false;
    const int available = SDL_AudioStreamAvailable(stream_.get());
    converted_.resize(std::size_t(available) / sizeof(float));
    const int got = SDL_AudioStreamGet(stream_.get(), converted_.data(), available);
    if (got < 0) return false;
    resampler_.put(converted_.data(), std::size_t(got) / (Pcm::kChannels * sizeof(float)));
    return true;
  }

  ReadBytes readBytes_;
  const Measured sound_;
  Resampler resampler_;
  std::uint64_t left_ = 0;
  std::uint64_t nextBlock_ = 0;
  std::uint64_t skipFrames_ = 0;
  std::uint64_t sliceBlocks_ = 1;
  std::unique_ptr<SDL_AudioStream, StreamDeleter> stream_;
  std::uint32_t frameBytes_ = 0;
  bool finished_ = false;
  bool failed_ = false;
  std::vector<Uint8> slice_;
  std::vector<float> converted_;
};

// A sound left in its file, read through a descriptor of its own (the checked file's, so a name that has
// since become another file changes nothing). A file changed in place since the check (cut, rewritten,
// its rights taken away) would give another sound's bytes under this one's format, or none: every read
// checks first and after that the file is as it was, and a change silences every playback of it for good.
class WavStream final : public Pcm::Stream, public std::enable_shared_from_this<WavStream> {
 public:
  WavStream(int file, const struct stat& checked, Measured sound)
      : file_(file), checked_(checked), sound_(std::move(sound)) {}
  ~WavStream() override { ::close(file_); }
  WavStream(const WavStream&) = delete;
  WavStream& operator=(const WavStream&) = delete;

  std::unique_ptr<Pcm::Reader> open(std::uint64_t first) const override {
    auto self = shared_from_this();
    return std::make_unique<WavReader>(
        [self](std::uint64_t at, void* into, std::size_t count) { return self->readAt(at, into, count); },
        sound_, first, kStreamSliceBytes);
  }

 private:
  bool unchanged() const {
    struct stat now {};
    const bool same =
        ::fstat(file_, &now) == 0 && now.st_size == checked_.st_size &&
        now.st_mtim.tv_sec == checked_.st_mtim.tv_sec && now.st_mtim.tv_nsec == checked_.st_mtim.tv_nsec &&
        now.st_ctim.tv_sec == checked_.st_ctim.tv_sec && now.st_ctim.tv_nsec == checked_.st_ctim.tv_nsec;
    if (!same) changed_ = true;
    return same;
  }

  bool readAt(std::uint64_t at, void* into, std::size_t count) const {
    if (changed_ || !unchanged()) return false;
    auto* out = static_cast<std::uint8_t*>(into);
    for (std::size_t done = 0; done < count;) {
      const ssize_t got = ::pread(file_, out + done, count - done, off_t(at + done));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        changed_ = true;
        return false;
      }
      done += std::size_t(got);
    }
    // Changed while it was read: what came may be the new file's.
    return unchanged();
  }

  const int file_;
  const struct stat checked_;
  const Measured sound_;
  mutable std::atomic<bool> changed_{false};
};

// ADPCM's last block may be cut short, and decodes to fewer frames than a whole one: the exact count
// needs that block decoded.
std::optional<std::uint64_t> exactFrames(utils::RegularFile& file, const Measured& sound) {
  const std::uint64_t whole = sound.frames;
  const std::uint64_t tail = sound.layout.dataLength % sound.blockAlign;
  if (sound.perBlock == 1 || tail == 0 || sound.blocks == 0) return whole;
  std::vector<Uint8> slice;
  const std::size_t header = sliceHeader(slice, sound.layout.format, tail);
  if (!readAt(file, sound.layout.dataAt + sound.layout.dataLength - tail, slice.data() + header, tail))
    return std::nullopt;
  SDL_AudioSpec spec;
  Decoded decoded;
  Uint32 rawLength = 0;
  if (!loadSlice(slice, spec, decoded, rawLength)) return std::nullopt;
  const std::uint32_t frameBytes = std::uint32_t(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
  if (frameBytes == 0) return std::nullopt;
  return whole - sound.perBlock + std::min<std::uint64_t>(sound.perBlock, rawLength / frameBytes);
}

// Music: the samples stay in the file. The first slice is decoded and dropped now, so that a format SDL
// cannot read is refused at load rather than heard as silence.
std::shared_ptr<const Pcm> streamed(std::shared_ptr<Pcm> pcm, utils::RegularFile& file, Measured sound) {
  {
    WavReader probe(
        [&file](std::uint64_t at, void* into, std::size_t count) { return readAt(file, at, into, count); },
        sound, 0, kStreamSliceBytes);
    std::int16_t frame[Pcm::kChannels];
    if (pcm->frames > 0 && (probe.read(frame, 1) != 1 || probe.failed())) return nullptr;
  }
  struct stat checked {};
  if (::fstat(file.descriptor(), &checked) != 0) return nullptr;
  // Its own descriptor, for playbacks long after the loader let the checked file go; never inherited by a
  // program the game starts.
  const int own = ::fcntl(file.descriptor(), F_DUPFD_CLOEXEC, 0);
  if (own < 0) return nullptr;
  pcm->stream = std::make_shared<WavStream>(own, checked, std::move(sound));
  return pcm;
}

}  // namespace

std::shared_ptr<const Pcm> decodeSoundAt(const std::string& path, const SoundRequest& request) {
  utils::RegularFile file(path);
  return decodeSound(file, request);
}

std::shared_ptr<const Pcm> decodeSound(utils::RegularFile& file, const SoundRequest& request) {
  std::optional<Measured> measured = measure(file);
  if (!measured) return nullptr;
  auto pcm = std::make_shared<Pcm>();
  pcm->path = file.path();
  pcm->frames = measured->mixedFrames();
  pcm->decodedBytes = std::size_t(pcm->frames) * Pcm::kChannels * sizeof(std::int16_t);
  pcm->lengthMs = double(measured->frames) * 1000.0 / measured->rate;
  // A measure says what the header claims, however long, so that a caller can say why a sound is refused.
  if (request.mode == SoundRequest::Mode::Measure) return pcm;
  // Refused from the header, before a sample is read: what comes out is 176,400 bytes a second whatever
  // goes in, and the file's samples are read only up to the longest sound there may be.
  if (measured->frames > std::uint64_t(kMaxSoundSeconds) * measured->rate) return nullptr;
  const std::optional<std::uint64_t> exact = exactFrames(file, *measured);
  if (!exact) return nullptr;
  measured->frames = *exact;
  pcm->frames = measured->mixedFrames();
  pcm->lengthMs = double(measured->frames) * 1000.0 / measured->rate;
  if (request.mode == SoundRequest::Mode::Stream) return streamed(std::move(pcm), file, std::move(*measured));
  if (pcm->decodedBytes > request.maxBytes || measured->layout.dataLength > kMaxDecodedFileBytes)
    return nullptr;
  // The samples are the one big buffer: the file comes a slice at a time, each converted and let go
  // before the next is read.
  WavReader reader(
      [&file](std::uint64_t at, void* into, std::size_t count) { return readAt(file, at, into, count); },
      std::move(*measured), 0, kDecodeSliceBytes);
  pcm->samples.resize(std::size_t(pcm->frames) * Pcm::kChannels);
  const std::size_t got = reader.read(pcm->samples.data(), std::size_t(pcm->frames));
  if (reader.failed() || got != pcm->frames) return nullptr;
  return pcm;
}

}  // namespace kit::backend
