// The WAV reader's two ways through a sound, decoded whole and streamed from any frame, and what a
// streamed playback holds.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "kit/backend/sound/WavDecoder.hpp"
#include "support/SoundFiles.hpp"
#include "support/TempFolder.hpp"

namespace {

using kit::backend::decodeSoundAt;
using kit::backend::Pcm;
using Mode = kit::backend::SoundRequest::Mode;

// What a reader from `first` gives to the end, a few uneven pieces at a time as a playback asks.
std::vector<std::int16_t> readFrom(const Pcm& streamed, std::uint64_t first) {
  const auto reader = streamed.stream->open(first);
  std::vector<std::int16_t> out((streamed.frames - first) * Pcm::kChannels);
  std::size_t done = 0;
  for (std::size_t piece = 1000; done < streamed.frames - first; piece += 777) {
    const std::size_t got = reader->read(out.data() + done * Pcm::kChannels,
                                         std::min<std::size_t>(piece, streamed.frames - first - done));
    if (got == 0) break;
    done += got;
  }
  out.resize(done * Pcm::kChannels);
  return out;
}

// A playback from any frame hears from there exactly what the whole decode holds, its first frames
// included: the resampler starts with the input its window reaches before that frame, and ADPCM decodes
// from the start of the block that holds it.
TEST(WavDecoder, AStreamFromAnyFrameGivesWhatTheWholeDecodeHasThere) {
  auto tone = [](double t) { return 0.4 * std::sin(2 * std::numbers::pi * (300 * t + 200 * t * t)); };
  const struct {
    const char* what;
    std::string bytes;
  } files[] = {
      // It clicked: 16384 18209 16384 15983 from frame 22050, where the whole decode has 16384 throughout.
      {"a constant level at 22050 Hz", testkit::wavOf({22050, 1, 16, 44100}, [](double) { return 0.5; })},
      {"a sweep at 22050 Hz", testkit::wavOf({22050, 1, 16, 44100}, tone)},
      {"a sweep at 48000 Hz in stereo", testkit::wavOf({48000, 2, 16, 96000}, tone)},
      {"a sweep at 8000 Hz in 8 bits", testkit::wavOf({8000, 1, 8, 16000}, tone)},
      {"a sweep at 44100 Hz in floats", testkit::wavOf({44100, 2, 32, 88200}, tone)},
      {"the mixing format", testkit::wavOf({44100, 2, 16, 88200}, tone)},
      {"IMA ADPCM at 22050 Hz", testkit::imaAdpcmWavOf(22050, 44100, 256, tone)},
  };
  testkit::TempFolder folder;
  for (const auto& file : files) {
    SCOPED_TRACE(file.what);
    const std::string path = folder.write("sound.wav", file.bytes);
    const auto decoded = decodeSoundAt(path);
    const auto streamed = decodeSoundAt(path, {.mode = Mode::Stream});
    ASSERT_NE(decoded, nullptr);
    ASSERT_NE(streamed, nullptr);
    ASSERT_EQ(streamed->frames, decoded->frames);
    // The first frame, the next, one inside the second ADPCM block, one a second in, the last few.
    for (const std::uint64_t first : {std::uint64_t(0), std::uint64_t(1), std::uint64_t(2000),
                                      std::uint64_t(Pcm::kRate), decoded->frames - 3}) {
      SCOPED_TRACE(first);
      const std::vector<std::int16_t> read = readFrom(*streamed, first);
      const std::vector<std::int16_t> expected(decoded->samples.begin() + std::ptrdiff_t(first * 2),
                                               decoded->samples.end());
      ASSERT_EQ(read.size(), expected.size());
      EXPECT_EQ(std::mismatch(read.begin(), read.end(), expected.begin()).first - read.begin(),
                std::ptrdiff_t(read.size()))
          << "the first frame that differs";
    }
  }
}

// A float file may hold anything: NaN (the fuzzer's file held 0xffffffff samples) is silence, and past
// full scale, infinity included, is full scale, decoded and streamed, at the mixing rate and resampled.
TEST(WavDecoder, NaNIsSilenceAndPastFullScaleIsFullScale) {
  const struct {
    const char* what;
    std::uint32_t bits;
    std::int16_t heard;
  } cases[] = {
      {"0xffffffff, a NaN", 0xFFFFFFFF, 0},
      {"a quiet NaN", 0x7FC00000, 0},
      {"infinity", std::bit_cast<std::uint32_t>(INFINITY), 32767},
      {"minus infinity", std::bit_cast<std::uint32_t>(-INFINITY), -32768},
      {"2", std::bit_cast<std::uint32_t>(2.0f), 32767},
      {"the largest float", 0x7F7FFFFF, 32767},
  };
  testkit::TempFolder folder;
  for (const int rate : {44100, 22050}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(rate));
      std::string data;
      for (int i = 0; i < 2 * 2000; ++i) data += testkit::le32(c.bits);
      const std::string path =
          folder.write("odd.wav", testkit::wavWith(testkit::wavFormatBody(3, 2, rate, 8, 32), data));
      const auto decoded = decodeSoundAt(path);
      const auto streamed = decodeSoundAt(path, {.mode = Mode::Stream});
      ASSERT_NE(decoded, nullptr);
      ASSERT_NE(streamed, nullptr);
      EXPECT_EQ(readFrom(*streamed, 0), decoded->samples);
      // Away from the ends, where the resampler's window reaches past the sound.
      const std::size_t ends = 2 * 16;
      EXPECT_TRUE(std::all_of(decoded->samples.begin() + ends, decoded->samples.end() - ends,
                              [&c](std::int16_t s) { return s == c.heard; }));
    }
  }
}

// IMA ADPCM blocks can be 16 KB of file that decode to 32,761 frames, 256 KB as stereo floats: a reader
// that took a block at once held about 1 MB for each playback.
TEST(WavDecoder, AStreamedPlaybackHoldsLittleHoweverLongItsBlocks) {
  const std::string bytes = testkit::imaAdpcmWavOf(
      22050, 3 * 32761, 16384, [](double t) { return 0.4 * std::sin(2 * std::numbers::pi * 440 * t); });
  testkit::TempFolder folder;
  const auto streamed = decodeSoundAt(folder.write("long-blocks.wav", bytes), {.mode = Mode::Stream});
  ASSERT_NE(streamed, nullptr);
  // Frames as a playback's ring takes them.
  std::vector<std::int16_t> ring(std::size_t(1 << 14) * Pcm::kChannels);
  const std::size_t before = mallinfo2().uordblks;
  if (before == 0) GTEST_SKIP() << "this allocator does not count what it has handed out";
  auto reader = streamed->stream->open(40000);
  ASSERT_EQ(reader->read(ring.data(), ring.size() / 2), ring.size() / 2);
  const std::size_t held = mallinfo2().uordblks - before;
  EXPECT_LT(held, std::size_t(64) << 10);
}

}  // namespace
