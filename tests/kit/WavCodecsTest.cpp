// Our WAV codings read as SDL reads the same files, and more than two channels mixed down to two.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "kit/backend/sound/WavCodecs.hpp"
#include "kit/backend/sound/WavLayout.hpp"
#include "kit/utils/RegularFile.hpp"
#include "support/SoundFiles.hpp"
#include "support/TempFolder.hpp"

namespace {

using kit::backend::WavCodec;
using kit::backend::WavLayout;
using testkit::le16;
using testkit::le32;
using testkit::wavFormatBody;

// Bytes that mean nothing in particular, the same on every run: every sample value, every ADPCM code.
std::string noise(std::size_t count, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::string out(count, '\0');
  for (char& c : out) c = char(random() & 0xFF);
  return out;
}

// Each byte once, in order: every code of a companded coding.
std::string everyByte() {
  std::string out(256, '\0');
  for (int i = 0; i < 256; ++i) out[std::size_t(i)] = char(i);
  return out;
}

// Floats from -1 to 1 as the bytes of 32-bit samples.
std::string floatNoise(std::size_t count, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> level(-1, 1);
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    const float v = level(random);
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
  }
  return out;
}

// `blocks` ADPCM blocks of noise, and `part` bytes of one more, with each block's header set by `header`.
template <typename Header>
std::string adpcmBlocks(int blockBytes, int blocks, int part, std::uint32_t seed, Header header) {
  std::string out = noise(std::size_t(blockBytes * blocks + part), seed);
  for (int b = 0; b < blocks; ++b) header(out.data() + b * blockBytes);
  return out;
}

// MS ADPCM's extension: frames a block, then predictors, the seven every file has first and `more`.
std::string msExtension(int blockFrames, const std::vector<std::int16_t>& more = {}) {
  std::vector<std::int16_t> predictors = {256, 0, 512, -256, 0, 0, 192, 64, 240, 0, 460, -208, 392, -232};
  predictors.insert(predictors.end(), more.begin(), more.end());
  std::string out = le16(std::uint16_t(blockFrames)) + le16(std::uint16_t(predictors.size() / 2));
  for (const std::int16_t p : predictors) out += le16(std::uint16_t(p));
  return out;
}

// An extensible format chunk's body whose sub-format is `tag`.
std::string extensible(std::uint16_t tag, int channels, int rate, int blockBytes, int bits,
                       int validOrFrames) {
  static const char kTail[] = "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71";
  return wavFormatBody(0xFFFE, channels, rate, blockBytes, bits,
                       le16(std::uint16_t(validOrFrames)) + le32(0) + le16(tag) + std::string(kTail, 14));
}

// The file as our codec decodes it, as stereo floats, given its bytes in pieces that end anywhere (inside
// a header, a group, a block's padding) and asked for frames in odd numbers; none when it is refused.
std::optional<std::vector<float>> ours(const std::string& path) {
  kit::utils::RegularFile file(path);
  const auto layout = WavLayout::read(file);
  if (!layout) return std::nullopt;
  const auto codec = WavCodec::make(layout->format);
  std::vector<std::uint8_t> bytes(layout->usedBytes());
  if (file.readAt(layout->dataAt, bytes.data(), bytes.size()) != long(bytes.size())) return std::nullopt;
  std::vector<float> out(layout->frames * 2);
  std::size_t at = 0, made = 0;
  for (std::size_t step = 0; made < layout->frames; ++step) {
    const std::size_t give = std::min(bytes.size() - at, codec->unitBytes() + step % 50);
    const std::size_t ask = std::min<std::size_t>(layout->frames - made, 1 + step % 29);
    const WavCodec::Decoded got = codec->decode(bytes.data() + at, give, out.data() + 2 * made, ask);
    if (!got.ok || step > bytes.size() + layout->frames) return std::nullopt;
    at += got.bytes;
    made += got.frames;
  }
  return out;
}

// SDL's reading of the same bytes: SDL_LoadWAV, then its converter to stereo floats at the file's rate.
std::optional<std::vector<float>> sdls(const std::string& bytes) {
  SDL_AudioSpec spec;
  Uint8* samples = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, &spec, &samples, &length))
    return std::nullopt;
  SDL_AudioStream* stream =
      SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 2, spec.freq);
  std::vector<float> out;
  if (stream && (length == 0 || SDL_AudioStreamPut(stream, samples, int(length)) == 0) &&
      SDL_AudioStreamFlush(stream) == 0) {
    out.resize(std::size_t(SDL_AudioStreamAvailable(stream)) / sizeof(float));
    SDL_AudioStreamGet(stream, out.data(), int(out.size() * sizeof(float)));
  }
  SDL_FreeAudioStream(stream);
  SDL_FreeWAV(samples);
  return out;
}

TEST(WavCodecs, EveryCodingReadsAsSdlReadsIt) {
  // A step of the mixing format: 24 and 32 bits are rounded to a float a little differently.
  constexpr float kStep = 1.0f / 32768;
  // Any predictor of the seven, any step.
  auto msHeader = [](int channels, int predictors) {
    return [channels, predictors](char* block) {
      for (int c = 0; c < channels; ++c) block[c] = char(std::uint8_t(block[c]) % predictors);
    };
  };
  auto anyHeader = [](char*) {};
  const struct {
    const char* what;
    std::string format;
    std::string data;
    float within;
  } cases[] = {
      {"8-bit mono", wavFormatBody(1, 1, 22050, 1, 8), noise(3001, 1), 0},
      {"16-bit stereo", wavFormatBody(1, 2, 44100, 4, 16), noise(4000, 2), 0},
      {"24-bit stereo", wavFormatBody(1, 2, 48000, 6, 24), noise(6000, 3), kStep},
      {"32-bit mono", wavFormatBody(1, 1, 8000, 4, 32), noise(4000, 4), kStep},
      {"32-bit float stereo", wavFormatBody(3, 2, 32000, 8, 32), floatNoise(2000, 5), 0},
      {"A-law stereo, every code", wavFormatBody(6, 2, 8000, 2, 8), everyByte() + noise(1000, 6), 0},
      {"mu-law mono, every code", wavFormatBody(7, 1, 8000, 1, 8), everyByte() + noise(1000, 7), 0},
      // Any header: a step index past either end of the table included.
      {"IMA ADPCM mono, a part block left out", wavFormatBody(0x11, 1, 22050, 256, 4, le16(505)),
       adpcmBlocks(256, 5, 100, 8, anyHeader), 0},
      {"IMA ADPCM stereo", wavFormatBody(0x11, 2, 44100, 512, 4, le16(505)),
       adpcmBlocks(512, 4, 0, 9, anyHeader), 0},
      {"IMA ADPCM stereo, blocks ending inside a group", wavFormatBody(0x11, 2, 44100, 512, 4, le16(500)),
       adpcmBlocks(512, 4, 0, 10, anyHeader), 0},
      {"MS ADPCM mono, a part block left out", wavFormatBody(2, 1, 22050, 256, 4, msExtension(500)),
       adpcmBlocks(256, 5, 100, 11, msHeader(1, 7)), 0},
      {"MS ADPCM stereo", wavFormatBody(2, 2, 44100, 512, 4, msExtension(500)),
       adpcmBlocks(512, 4, 0, 12, msHeader(2, 7)), 0},
      {"MS ADPCM with predictors of its own",
       wavFormatBody(2, 1, 11025, 128, 4, msExtension(244, {300, -100, 0, 256})),
       adpcmBlocks(128, 8, 0, 13, msHeader(1, 9)), 0},
      {"extensible 16-bit stereo", extensible(1, 2, 44100, 4, 16, 16), noise(4000, 14), 0},
      {"extensible 24 bits in 32", extensible(1, 1, 96000, 4, 32, 24), noise(4000, 15), kStep},
      {"extensible float mono", extensible(3, 1, 22050, 4, 32, 32), floatNoise(1000, 16), 0},
      {"extensible IMA ADPCM mono", extensible(0x11, 1, 22050, 256, 4, 505),
       adpcmBlocks(256, 3, 0, 17, anyHeader), 0},
  };
  testkit::TempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = testkit::wavWith(c.format, c.data);
    const auto expected = sdls(bytes);
    const auto decoded = ours(folder.write("coding.wav", bytes));
    ASSERT_TRUE(expected.has_value());
    ASSERT_TRUE(decoded.has_value());
    ASSERT_GT(expected->size(), 0u);
    ASSERT_EQ(decoded->size(), expected->size());
    std::size_t off = 0;
    for (std::size_t i = 0; i < expected->size(); ++i)
      if (!(std::abs((*decoded)[i] - (*expected)[i]) <= c.within)) ++off;
    EXPECT_EQ(off, 0u);
  }
}

// SDL reads no 64-bit floats; ours reads them as their 32-bit twins, NaN and all past full scale alike.
TEST(WavCodecs, SixtyFourBitFloatsReadAsTheirThirtyTwoBitTwins) {
  std::string singles = floatNoise(1000, 18), doubles;
  for (const float odd : {NAN, INFINITY, -INFINITY, 3.0f, -1e30f, 0.25f})
    singles.append(reinterpret_cast<const char*>(&odd), sizeof odd);
  for (std::size_t at = 0; at < singles.size(); at += 4) {
    float v;
    std::memcpy(&v, singles.data() + at, sizeof v);
    const double wide = v;
    doubles.append(reinterpret_cast<const char*>(&wide), sizeof wide);
  }
  testkit::TempFolder folder;
  const auto narrow =
      ours(folder.write("f32.wav", testkit::wavWith(wavFormatBody(3, 2, 22050, 8, 32), singles)));
  const auto wide =
      ours(folder.write("f64.wav", testkit::wavWith(wavFormatBody(3, 2, 22050, 16, 64), doubles)));
  ASSERT_TRUE(narrow.has_value());
  ASSERT_TRUE(wide.has_value());
  EXPECT_EQ(*wide, *narrow);
}

// Channels past two go to the side of their place, a centre one to both, each side's gains adding up to 1.
TEST(WavCodecs, MoreThanTwoChannelsMixDownToTheirSidesWithoutClipping) {
  testkit::TempFolder folder;
  for (int channels = 3; channels <= 8; ++channels) {
    SCOPED_TRACE(channels);
    // One frame per row: every channel at full scale, then one channel alone at a time.
    std::string data;
    for (int lit = -1; lit < channels; ++lit)
      for (int c = 0; c < channels; ++c) {
        const float v = lit == -1 || lit == c ? 1.0f : 0.0f;
        data.append(reinterpret_cast<const char*>(&v), sizeof v);
      }
    const auto frames = ours(folder.write(
        "many.wav", testkit::wavWith(wavFormatBody(3, channels, 44100, 4 * channels, 32), data)));
    ASSERT_TRUE(frames.has_value());
    ASSERT_EQ(frames->size(), std::size_t(2 * (channels + 1)));
    auto side = [&frames](int row, int which) { return (*frames)[std::size_t(2 * row + which)]; };
    EXPECT_NEAR(side(0, 0), 1.0f, 1e-6);
    EXPECT_NEAR(side(0, 1), 1.0f, 1e-6);
    EXPECT_LE(side(0, 0), 1.0f);
    EXPECT_LE(side(0, 1), 1.0f);
    // Front left and front right; past three channels the last is a right one, and with three the centre.
    EXPECT_GT(side(1, 0), 0);
    EXPECT_EQ(side(1, 1), 0);
    EXPECT_EQ(side(2, 0), 0);
    EXPECT_GT(side(2, 1), 0);
    if (channels == 3) {
      EXPECT_EQ(side(3, 0), side(3, 1));
    } else {
      EXPECT_EQ(side(channels, 0), 0);
      EXPECT_GT(side(channels, 1), 0);
    }
    // Every channel is heard somewhere.
    for (int row = 1; row <= channels; ++row) EXPECT_GT(side(row, 0) + side(row, 1), 0) << row;
  }
}

}  // namespace
