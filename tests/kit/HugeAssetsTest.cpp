// Small files that decode to gigabytes, and pictures too large to hold: refused or cut down, never a crash.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "kit/backend/sound/WavDecoder.hpp"
#include "kit/display/BitmapData.hpp"
#include "kit/display/Sprite.hpp"
#include "kit/display/Tilesheet.hpp"
#include "kit/geom/ColorTransform.hpp"
#include "support/PngFiles.hpp"
#include "support/ProcessIo.hpp"
#include "support/ProcessLimits.hpp"
#include "support/SoundFiles.hpp"
#include "support/TempFolder.hpp"

namespace {

using testkit::allowOnly;
using testkit::bytesRead;
using testkit::readCalls;

using kit::backend::decodeSoundAt;
using kit::backend::kMaxSoundSeconds;
using kit::backend::Pcm;
using kit::display::BitmapData;

TEST(HugeAssets, SoundsLongerThanTheCeilingAreRefusedBeforeTheyAreConverted) {
  // 8-bit mono at 1 kHz is a byte a frame, and each becomes 176.4 bytes of the mixing format.
  const std::uint32_t longest = kMaxSoundSeconds * 1000;
  struct {
    const char* what;
    testkit::WavShape shape;
    std::uint32_t bytes;
    bool loads;
  } cases[] = {
      // 2.3 GB once converted: the converter's sizes, kept in int, wrapped and it read past its buffer.
      {"13,000,000 bytes at 1 kHz", {1000, 1, 8}, 13'000'000, false},
      {"24 MB at 1 kHz", {1000, 1, 8}, 24'000'000, false},
      // 83 minutes, 882 MB converted: it peaked at 3.5 GB.
      {"5 MB at 1 kHz", {1000, 1, 8}, 5'000'000, false},
      {"the longest sound there may be", {1000, 1, 8}, longest, true},
      {"a frame longer", {1000, 1, 8}, longest + 1, false},
      {"a frame longer in the mixing format, which needs no conversion",
       {Pcm::kRate, Pcm::kChannels, 16},
       (longest / 1000 * Pcm::kRate + 1) * Pcm::kChannels * 2,
       false},
  };
  testkit::TempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto pcm = decodeSoundAt(folder.write("long.wav", testkit::silentWavBytes(c.shape, c.bytes)));
    ASSERT_EQ(pcm != nullptr, c.loads);
    if (!pcm) continue;
    EXPECT_DOUBLE_EQ(pcm->lengthMs, kMaxSoundSeconds * 1000.0);
    // Converted whole, in whole stereo frames (the resampler keeps back its last half second at 1 kHz).
    EXPECT_EQ(pcm->samples.size() % Pcm::kChannels, 0u);
    const double converted = double(pcm->samples.size()) / Pcm::kChannels;
    EXPECT_LE(converted, double(kMaxSoundSeconds) * Pcm::kRate + 64);
    EXPECT_GE(converted, double(kMaxSoundSeconds - 1) * Pcm::kRate);
  }
}

// Files of gigabytes that take a few kilobytes on disk: the samples are a hole the system reads as zeros.
std::string sparseWav(const testkit::TempFolder& folder, const std::string& name, const std::string& head,
                      std::uint64_t length) {
  const std::string path = folder.write(name, head);
  std::filesystem::resize_file(path, length);
  return path;
}

std::string withLe32(std::string bytes, std::size_t at, std::uint32_t value) {
  const char le[] = {char(value & 0xFF), char((value >> 8) & 0xFF), char((value >> 16) & 0xFF),
                     char(value >> 24)};
  return bytes.replace(at, 4, le, 4);
}

TEST(HugeAssets, ASoundIsMeasuredByItsHeaderAndOnlyItsSamplesAreRead) {
  constexpr std::uint64_t GB = 1ull << 30;
  const testkit::WavShape cd{Pcm::kRate, Pcm::kChannels, 16, 0};
  // A header that declares `data` bytes of samples, which the file then holds as a hole.
  auto declaring = [&cd](std::uint32_t data) {
    return withLe32(withLe32(testkit::wavBytes(cd), 4, 36 + data), 40, data);
  };
  const std::uint32_t longest = kMaxSoundSeconds * 1000;
  // The longest 1 kHz sound there may be, then a chunk of no interest that claims the rest of the file.
  const std::string legal = testkit::silentWavBytes({1000, 1, 8}, longest) + "junk" + std::string(4, '\xff');
  // A PCM header of any shape, for samples the file then holds as a hole.
  auto pcmHeader = [](std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                      std::uint32_t data) {
    std::string h = testkit::wavBytes({44100, 2, 16, 0});
    const std::uint16_t align = std::uint16_t(channels * bits / 8);
    h = withLe32(withLe32(withLe32(h, 4, 36 + data), 40, data), 24, rate);
    h = withLe32(h, 28, rate * align);
    h = withLe32(h, 20, std::uint32_t(tag) | std::uint32_t(channels) << 16);
    return withLe32(h, 32, std::uint32_t(align) | std::uint32_t(bits) << 16);
  };
  // 4 GB of samples at 768 kHz in eight channels of floats, 175 s: 31 MB decoded, within every limit but
  // what it costs to read. It was decoded for 6 s before the first frame.
  const std::uint32_t click = UINT32_MAX / 32 * 32;
  // The longest sound at 48 kHz in 24-bit stereo: the most of its file a decoded sound may read.
  const std::uint32_t studio = kMaxSoundSeconds * 48000u * 2 * 3;
  testkit::TempFolder folder;
  const struct {
    const char* what;
    std::string path;
    bool loads;
    std::uint64_t mayRead;
  } cases[] = {
      // Read whole before it was measured: it took 4 GB and 2.6 s to be refused.
      {"2 GB of samples", sparseWav(folder, "2g.wav", declaring(2'000'000'000), 2'000'000'044), false,
       1 << 16},
      {"1.5 GB of samples",
       sparseWav(folder, "1g5.wav", declaring(std::uint32_t(3 * GB / 2)), 3 * GB / 2 + 44), false, 1 << 16},
      {"a frame longer than allowed",
       sparseWav(folder, "long.wav", declaring((longest / 1000 * Pcm::kRate + 1) * 4),
                 44 + longest / 1000 * Pcm::kRate * 4 + 4),
       false, 1 << 16},
      {"the longest sound, then 3 GB more", sparseWav(folder, "legal.wav", legal, legal.size() + 3 * GB),
       true, legal.size() + (1 << 20)},
      {"4 GB of file for 175 s at 768 kHz",
       sparseWav(folder, "click.wav", pcmHeader(3, 8, 768000, 32, click), 44ull + click), false, 1 << 16},
      {"the longest sound in 24-bit stereo at 48 kHz",
       sparseWav(folder, "studio.wav", pcmHeader(1, 2, 48000, 24, studio), 44ull + studio), true,
       studio + (1 << 20)},
      {"a frame more of it read",
       sparseWav(folder, "studio+.wav", pcmHeader(1, 2, 24000, 24, studio + 6), 44ull + studio + 6), false,
       1 << 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::uint64_t before = bytesRead();
    const auto pcm = decodeSoundAt(c.path);
    EXPECT_LE(bytesRead() - before, c.mayRead);
    ASSERT_EQ(pcm != nullptr, c.loads);
    if (pcm) {
      EXPECT_DOUBLE_EQ(pcm->lengthMs, kMaxSoundSeconds * 1000.0);
      EXPECT_EQ(pcm->samples.size(), std::size_t(kMaxSoundSeconds) * Pcm::kRate * Pcm::kChannels);
    }
  }
}

// "RIFF", a length and "WAVE", then zeros, which read as empty chunks of no interest. Walked to the end,
// a million of them took 1.4 s, and the 268 million of a sparse 2 GB file (4 KB on disk) 622 s, with a
// system call for each; the walk stops at the 10,000th chunk, SDL's own limit, and reads the headers a
// piece of the file at a time.
TEST(HugeAssets, AChunkWalkStopsAtTenThousandChunksAndReadsTheirHeadersInPieces) {
  constexpr std::uint64_t GB = 1ull << 30;
  const std::string riffWave = withLe32("RIFF....WAVE", 4, 0xFFFFFFFF);
  // `count` empty chunks, then the chunks of a short tone.
  const std::string tone = testkit::wavBytes({.frames = 441});
  auto afterEmpties = [&tone](std::size_t count) {
    return testkit::riffWave(std::string(8 * count, '\0') + testkit::wavFmtChunk(tone) +
                             testkit::wavDataChunk(tone));
  };
  testkit::TempFolder folder;
  const struct {
    const char* what;
    std::string path;
    bool loads;
  } cases[] = {
      {"a million empty chunks, 8 MB", folder.write("million.wav", riffWave + std::string(8'000'000, '\0')),
       false},
      {"2 GB of empty chunks, sparse", sparseWav(folder, "sparse.wav", riffWave, 2 * GB + 12), false},
      {"the format and samples as chunks 9,999 and 10,000", folder.write("last.wav", afterEmpties(9998)),
       true},
      {"the samples one chunk past the limit", folder.write("past.wav", afterEmpties(9999)), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::uint64_t calls = readCalls(), bytes = bytesRead();
    const auto pcm = decodeSoundAt(c.path);
    // 10,000 headers are 80 KB: two pieces, and the tone's samples.
    ASSERT_LE(readCalls() - calls, 32u);
    ASSERT_LE(bytesRead() - bytes, 256u << 10);
    EXPECT_EQ(pcm != nullptr, c.loads);
    if (pcm) {
      EXPECT_DOUBLE_EQ(pcm->lengthMs, 10.0);
    }
  }
}

TEST(HugeAssets, PicturesLargerThanTheCeilingAreRefusedFromTheirHeader) {
  const int side = 4096;
  static_assert(BitmapData::kMaxLoadedPixels == 4096 * 4096);
  struct {
    const char* what;
    std::uint32_t width, height;
    bool loads;
  } cases[] = {
      // 3 MB on disk; it took 4.2 GB while it was decoded and kept 2.1 GB.
      {"23000 x 23000", 23000, 23000, false},
      {"a column past the ceiling", side + 1, side, false},
      {"a strip of as many pixels, wider than cairo allows", 40000, 1, false},
      {"the largest picture there may be", side, side, true},
      {"the size of the game's backgrounds", 200, 120, true},
  };
  testkit::TempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto bitmap = BitmapData::load(folder.write("big.png", testkit::blackPngBytes(c.width, c.height)));
    ASSERT_EQ(bitmap != nullptr, c.loads);
    if (!bitmap) continue;
    EXPECT_EQ(bitmap->width(), int(c.width));
    EXPECT_EQ(bitmap->height(), int(c.height));
    EXPECT_EQ(bitmap->getPixel32(int(c.width) - 1, int(c.height) - 1), 0xFF000000u);
  }
}

TEST(HugeAssets, APictureLargerThanCairoAllowsKeepsAsMuchAsItCanHold) {
  for (const auto& [w, h] : {std::pair{40000, 600}, std::pair{600, 40000}}) {
    BitmapData canvas(w, h);
    const int heldW = std::min(w, BitmapData::kMaxSide), heldH = std::min(h, BitmapData::kMaxSide);
    ASSERT_EQ(canvas.width(), heldW);
    ASSERT_EQ(canvas.height(), heldH);
    EXPECT_EQ(canvas.getPixel32(heldW - 1, heldH - 1), 0xFFFFFFFFu);  // the default fill reached it
    canvas.fillRect(canvas.rect(), 0xFF102030);
    BitmapData dot(2, 2, true, 0xFF00FF00);
    const kit::geom::Matrix at(4, 0, 0, 4, heldW - 8, heldH - 8);
    canvas.draw(dot, &at);
    EXPECT_EQ(canvas.getPixel32(heldW - 1, heldH - 1), 0xFF00FF00u);
    EXPECT_EQ(canvas.getPixel32(0, 0), 0xFF102030u);
  }
}

// Runs in a child process, whose memory is capped: every check that fails exits with its own code.
[[noreturn]] void paintWhenMemoryRunsOut(const std::string& picturePath) {
  constexpr std::uint64_t MB = 1 << 20;
  auto check = [](bool ok, int code) {
    if (!ok) std::_Exit(code);
  };
  // Made while there is memory: 64 MB each.
  auto big = std::make_shared<BitmapData>(4096, 4096, true, 0xFF808080);
  BitmapData canvas(4096, 4096, true, 0xFF000000);

  // Room to decode the picture but not to copy it into a bitmap of ours.
  allowOnly(96 * MB);
  check(BitmapData::load(picturePath) == nullptr, 10);

  allowOnly(16 * MB);
  // A canvas for a huge window: empty, and every paint into it is ignored.
  BitmapData huge(20000, 20000);
  check(huge.width() == 0 && huge.height() == 0, 11);
  huge.fillRect({0, 0, 100, 100}, 0xFFFF0000);
  huge.setPixel32(1, 1, 0xFFFF0000);
  huge.copyPixels(*big, big->rect(), {0, 0});
  huge.draw(*big);
  check(huge.getPixel32(1, 1) == 0, 12);

  // A tinted picture needs a recoloured copy, a subtracted one a layer of the canvas's size, a tinted
  // tile a tinted copy of the tile: none can be made, so none is painted.
  kit::geom::ColorTransform half;
  half.redMultiplier = 0.5;
  canvas.draw(*big, nullptr, &half);
  check(canvas.getPixel32(10, 10) == 0xFF000000u, 13);
  canvas.draw(*big, nullptr, nullptr, kit::display::BlendMode::SUBTRACT);
  check(canvas.getPixel32(10, 10) == 0xFF000000u, 14);
  kit::display::Sprite sprite;
  kit::display::Tilesheet sheet(big);
  sheet.addTileRect({0, 0, 4096, 4096});
  sheet.drawTiles(*sprite.graphics, {0, 0, 0, 0.5, 0.5, 0.5}, false, kit::display::Tilesheet::TILE_RGB);
  canvas.draw(sprite);
  check(canvas.getPixel32(10, 10) == 0xFF000000u, 15);
  std::_Exit(0);
}

TEST(HugeAssetsDeathTest, WhenMemoryRunsOutPicturesAreRefusedAndPaintsIntoThemIgnored) {
#if defined(KORVEL_UNDER_ASAN)
  // AddressSanitizer ends the process on an allocation it cannot serve, where the plain allocator fails
  // it as the code expects: the child, started afresh, is told to fail it too.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char* options = std::getenv("ASAN_OPTIONS");
  const bool hadOptions = options != nullptr;
  const std::string saved = hadOptions ? options : "";
  setenv("ASAN_OPTIONS", (saved + ":allocator_may_return_null=1").c_str(), 1);
#endif
  testkit::TempFolder folder;
  const std::string picture = folder.write("big.png", testkit::blackPngBytes(4096, 4096));
  EXPECT_EXIT(paintWhenMemoryRunsOut(picture), ::testing::ExitedWithCode(0), "");
#if defined(KORVEL_UNDER_ASAN)
  if (hadOptions)
    setenv("ASAN_OPTIONS", saved.c_str(), 1);
  else
    unsetenv("ASAN_OPTIONS");
#endif
}

}  // namespace
