// Our own WAV reader: chunk lengths cut to the file, SDL's parser and converter, 16-bit stereo at 44100 Hz.
#include "kit/backend/sdl/WavDecoder.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace kit::backend {

namespace {

struct WavDeleter {
  void operator()(Uint8* data) const { SDL_FreeWAV(data); }
};
struct StreamDeleter {
  void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};

std::uint32_t readLe32(const std::vector<Uint8>& bytes, std::size_t at) {
  return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
         std::uint32_t(bytes[at + 3]) << 24;
}

void writeLe32(std::vector<Uint8>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + std::size_t(i)] = Uint8(value >> (8 * i));
}

// SDL sizes its buffers by the chunk lengths a file declares, so a WAV whose header claims gigabytes
// would have it reserve gigabytes for a few bytes. Each length is cut to what the file really holds,
// which is how SDL treats a truncated chunk anyway. SDL also reads a file whose RIFF header is missing,
// one that starts straight with "WAVE".
void clampChunkLengths(std::vector<Uint8>& bytes) {
  std::size_t first = 0;
  if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0) {
    writeLe32(bytes, 4, std::min<std::uint32_t>(readLe32(bytes, 4), std::uint32_t(bytes.size() - 8)));
    first = 12;
  } else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "WAVE", 4) == 0) {
    first = 4;
  } else {
    return;
  }
  for (std::size_t at = first; at + 8 <= bytes.size();) {
    const std::size_t room = bytes.size() - (at + 8);
    std::uint32_t length = readLe32(bytes, at + 4);
    if (length > room) {
      length = std::uint32_t(room);
      writeLe32(bytes, at + 4, length);
    }
    // Chunks start on even offsets: an odd length is followed by a pad byte.
    at += 8 + std::size_t(length) + (length & 1);
  }
}

}  // namespace

std::shared_ptr<const Pcm> decodeSound(const std::string& path) {
  SDL_AudioSpec spec;
  Uint8* raw = nullptr;
  Uint32 rawLength = 0;
  {
    // Sized up front and read in one go: the theme is megabytes, too many to gather byte by byte.
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size == 0 || size > std::uintmax_t(INT32_MAX)) return nullptr;
    std::ifstream file(path, std::ios::binary);
    std::vector<Uint8> bytes(static_cast<std::size_t>(size));
    if (!file || !file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) return nullptr;
    clampChunkLengths(bytes);
    // SDL copies the samples out: the file's bytes go before the conversion needs the room.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!source || !SDL_LoadWAV_RW(source, 1, &spec, &raw, &rawLength)) return nullptr;
  }
  std::unique_ptr<Uint8, WavDeleter> data(raw);
  const int frameBytes = int(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
  // No recording uses rates outside these; SDL's converter overflows on extreme ratios, and a rate of a
  // few hertz would multiply a small file's samples into hundreds of megabytes.
  constexpr int kMinRate = 1000;
  constexpr int kMaxRate = 768000;
  if (frameBytes <= 0 || spec.freq < kMinRate || spec.freq > kMaxRate) return nullptr;
  const Uint32 frames = rawLength / Uint32(frameBytes);
  // Refused before anything is converted: what comes out is 176,400 bytes a second whatever goes in.
  if (std::uint64_t(frames) > std::uint64_t(kMaxSoundSeconds) * std::uint64_t(spec.freq)) return nullptr;

  auto pcm = std::make_shared<Pcm>();
  pcm->path = path;
  pcm->lengthMs = double(frames) * 1000.0 / spec.freq;
  if (spec.format == AUDIO_S16SYS && spec.channels == Pcm::kChannels && spec.freq == Pcm::kRate) {
    pcm->samples.resize(rawLength / sizeof(std::int16_t));
    // An empty data chunk comes back as no buffer at all.
    if (!pcm->samples.empty())
      std::memcpy(pcm->samples.data(), data.get(), pcm->samples.size() * sizeof(std::int16_t));
    return pcm;
  }
  std::unique_ptr<SDL_AudioStream, StreamDeleter> stream(
      SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_S16SYS, Pcm::kChannels, Pcm::kRate));
  if (!stream) return nullptr;
  auto& samples = pcm->samples;
  // The stream's sizes are ints, and it holds whatever it converted until it is read: fed a slice at a
  // time and drained after each, it never holds more than a slice, and the samples are the one big buffer.
  samples.reserve((std::size_t(double(frames) * Pcm::kRate / spec.freq) + 1024) * Pcm::kChannels);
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
  // About a megabyte in and out a slice: few enough slices that the frames the resampler rounds away
  // where one ends go unheard, small enough that its working buffers stay small.
  constexpr Uint32 kSliceBytes = 1 << 20;
  const Uint32 sliceFrames = std::max<Uint32>(
      1, std::min<Uint32>(kSliceBytes / Uint32(frameBytes),
                          Uint32(std::uint64_t(kSliceBytes / 4) * Uint32(spec.freq) / Pcm::kRate)));
  for (Uint32 first = 0; first < frames; first += sliceFrames) {
    const Uint32 count = std::min(sliceFrames, frames - first);
    if (SDL_AudioStreamPut(stream.get(), data.get() + std::size_t(first) * std::size_t(frameBytes),
                           int(count) * frameBytes) != 0 ||
        !drain())
      return nullptr;
  }
  data.reset();
  if (SDL_AudioStreamFlush(stream.get()) != 0 || !drain()) return nullptr;
  // Whole frames only, so a mixer never reads half of one.
  samples.resize(samples.size() / Pcm::kChannels * Pcm::kChannels);
  return pcm;
}

}  // namespace kit::backend
