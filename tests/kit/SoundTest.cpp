// Sounds on the headless back end: real lengths, overlapping playbacks, their volumes and their ends.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "DefaultAssetLibrary.hpp"
#include "kit/Assets.hpp"
#include "kit/Lib.hpp"
#include "kit/backend/headless/HeadlessAudio.hpp"
#include "kit/backend/sound/WavDecoder.hpp"
#include "kit/events/Event.hpp"
#include "kit/media/Sound.hpp"
#include "support/Harness.hpp"
#include "support/SoundFiles.hpp"
#include "support/TempFolder.hpp"

using kit::backend::HeadlessAudio;
using kit::media::Sound;
using kit::media::SoundChannel;
using kit::media::SoundTransform;
using End = HeadlessAudio::Played::End;

namespace {

// Every SOUND_COMPLETE a channel raised, by the kit's clock.
struct Ends {
  std::vector<std::int32_t> at;
  void watch(SoundChannel& channel) {
    channel.addEventListener(kit::events::Event::SOUND_COMPLETE,
                             [this](kit::events::Event&) { at.push_back(kit::Lib::getTimer()); });
  }
};

SoundTransform volume(double v) {
  SoundTransform t;
  t.volume = v;
  return t;
}

class SoundTest : public ::testing::Test {
 protected:
  SoundTest() { harness.boot({}); }

  // A mono 8 kHz tone of `ms` milliseconds.
  std::shared_ptr<Sound> tone(int ms) {
    const std::string path =
        files.write("tone" + std::to_string(ms) + ".wav", testkit::wavBytes({8000, 1, 16, ms * 8}));
    auto sound = std::make_shared<Sound>(kit::net::URLRequest(path));
    EXPECT_TRUE(sound->loaded());
    return sound;
  }
  // Music only checks its file, however long the sound.
  std::shared_ptr<Sound> music(const std::string& wav) {
    auto sound = std::make_shared<Sound>(kit::net::URLRequest(files.write("music.wav", wav)), nullptr, true);
    EXPECT_TRUE(sound->loaded());
    return sound;
  }
  // Steps the frame in which the playback just asked for begins; answers when, by the kit's clock.
  std::uint32_t began() {
    const std::size_t before = played().size();
    harness.frames(1);
    EXPECT_EQ(played().size(), before + 1);
    return played().back().at;
  }
  // Steps frames until the kit's clock reads at least `ms`.
  void until(std::int32_t ms) {
    while (kit::Lib::getTimer() < ms) harness.frames(1);
  }
  const std::vector<HeadlessAudio::Played>& played() { return HeadlessAudio::installed()->played(); }

  testkit::Harness harness;
  testkit::TempFolder files;
};

TEST_F(SoundTest, LengthIsTheFilesOwnWhateverItsShape) {
  struct {
    testkit::WavShape shape;
    double ms;
  } cases[] = {
      {{44100, 2, 16, 22050}, 500},  // already the mixing format
      {{8000, 1, 8, 2000}, 250},    {{22050, 1, 16, 11025}, 500},
      {{48000, 2, 16, 4800}, 100},  {{16000, 2, 32, 16000}, 1000},  // float samples
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.shape.rate) + " Hz, " + std::to_string(c.shape.bits) + " bits");
    const std::string path = files.write("shape.wav", testkit::wavBytes(c.shape));
    Sound sound{kit::net::URLRequest(path)};
    EXPECT_TRUE(sound.loaded());
    EXPECT_DOUBLE_EQ(sound.length(), c.ms);
    // Decoded: 16-bit stereo at 44100 Hz. Streamed from the file: as long, holding no samples.
    EXPECT_GE(sound.heldBytes(), std::size_t(c.ms * 44.1) * 4);
    Sound music{kit::net::URLRequest(path), nullptr, true};
    EXPECT_TRUE(music.loaded());
    EXPECT_DOUBLE_EQ(music.length(), c.ms);
    EXPECT_EQ(music.heldBytes(), 0u);
  }
}

// A file's chunks may come in any order and with others among them: the samples are the same, decoded
// or streamed.
TEST(WavLayout, ChunksInAnyOrderDecodeAlike) {
  using Mode = kit::backend::SoundRequest::Mode;
  // An odd count of 8-bit mono frames gives the data chunk an odd length, followed by a pad byte.
  for (const testkit::WavShape shape :
       {testkit::WavShape{22050, 2, 16, 1000}, testkit::WavShape{8000, 1, 8, 801}}) {
    SCOPED_TRACE(shape.bits);
    const std::string plain = testkit::wavBytes(shape);
    const std::string fmt = testkit::wavFmtChunk(plain);
    std::string data = testkit::wavDataChunk(plain);
    if (data.size() % 2) data.push_back('\0');
    const std::string note = std::string("LIST\x05\0\0\0", 8) + "notes" + '\0';
    const std::string junk = std::string("junk\x04\0\0\0", 8) + "abcd";
    const struct {
      const char* what;
      std::string bytes;
    } cases[] = {
        {"data before fmt", testkit::riffWave(data + fmt)},
        {"an odd chunk before each", testkit::riffWave(note + data + note + fmt)},
        {"a chunk between fmt and data, one after", testkit::riffWave(fmt + note + data + junk)},
    };
    testkit::TempFolder folder;
    const auto expected = kit::backend::decodeSoundAt(folder.write("plain.wav", plain));
    ASSERT_NE(expected, nullptr);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      const auto pcm = kit::backend::decodeSoundAt(folder.write("layout.wav", c.bytes));
      ASSERT_NE(pcm, nullptr);
      EXPECT_DOUBLE_EQ(pcm->lengthMs, expected->lengthMs);
      EXPECT_EQ(pcm->samples, expected->samples);
      // Streamed, a playback reads the same samples from wherever they lie.
      const auto streamed = kit::backend::decodeSoundAt(folder.path("layout.wav"), {.mode = Mode::Stream});
      ASSERT_NE(streamed, nullptr);
      ASSERT_NE(streamed->stream, nullptr);
      EXPECT_DOUBLE_EQ(streamed->lengthMs, expected->lengthMs);
      std::vector<std::int16_t> read(expected->samples.size() + 8);
      EXPECT_EQ(streamed->stream->open(0)->read(read.data(), read.size() / 2) * 2, expected->samples.size());
      read.resize(expected->samples.size());
      EXPECT_EQ(read, expected->samples);
    }
  }
}

// ADPCM decodes a block at a time: a playback from inside a block gives the frames a whole decode gives,
// streamed as decoded, and a last block cut short is left out by both, as other players read it.
TEST(WavLayout, AdpcmStreamsWhatItDecodesFromAnyFrame) {
  constexpr int kWholeBlocks = 43, kPerBlock = 505;
  const std::string bytes = testkit::imaAdpcmWavOf(22050, kWholeBlocks * kPerBlock + 100, 256, [](double t) {
    return 0.4 * std::sin(2 * std::numbers::pi * (200 * t + 100 * t * t));
  });
  testkit::TempFolder folder;
  const std::string path = folder.write("adpcm.wav", bytes);
  const auto decoded = kit::backend::decodeSoundAt(path);
  const auto streamed = kit::backend::decodeSoundAt(path, {.mode = kit::backend::SoundRequest::Mode::Stream});
  ASSERT_NE(decoded, nullptr);
  ASSERT_NE(streamed, nullptr);
  ASSERT_NE(streamed->stream, nullptr);
  EXPECT_EQ(decoded->frames, std::uint64_t(2 * kWholeBlocks * kPerBlock));
  EXPECT_EQ(streamed->frames, decoded->frames);
  EXPECT_DOUBLE_EQ(streamed->lengthMs, kWholeBlocks * kPerBlock * 1000.0 / 22050);
  // A tone that loud never rests at zero for long: the whole decode holds it to the end.
  EXPECT_NE(decoded->samples[decoded->samples.size() - 20], 0);
  // From frame 2000, inside the second block, every frame: the first ones too.
  for (const std::uint64_t first : {std::uint64_t(0), std::uint64_t(2000)}) {
    SCOPED_TRACE(first);
    std::vector<std::int16_t> read((decoded->frames - first) * 2);
    EXPECT_EQ(streamed->stream->open(first)->read(read.data(), read.size() / 2), read.size() / 2);
    EXPECT_TRUE(std::equal(read.begin(), read.end(), decoded->samples.begin() + std::ptrdiff_t(first * 2)));
  }
}

// A streamed sound keeps a descriptor of its file for as long as it lives; no program the game starts
// (the error box, what it runs) may inherit it.
TEST(WavLayout, AStreamedSoundsDescriptorIsNotInherited) {
  testkit::TempFolder folder;
  const std::string path = folder.write("music.wav", testkit::wavBytes({22050, 1, 16, 2205}));
  const auto streamed = kit::backend::decodeSoundAt(path, {.mode = kit::backend::SoundRequest::Mode::Stream});
  ASSERT_NE(streamed, nullptr);
  int open = 0;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (std::filesystem::read_symlink(fd.path(), error) != std::filesystem::path(path)) continue;
    ++open;
    EXPECT_TRUE(::fcntl(std::stoi(fd.path().filename().string()), F_GETFD) & FD_CLOEXEC);
  }
  EXPECT_EQ(open, 1);
}

TEST_F(SoundTest, AnUnreadableFileGivesASoundThatPlaysSilenceForever) {
  const std::string whole = testkit::wavBytes({8000, 1, 16, 800});
  const std::string paths[] = {
      files.path("missing.wav"),
      files.write("empty.wav", ""),
      files.write("text.wav", "not a sound at all"),
      files.write("cut.wav", whole.substr(0, 30)),
  };
  std::vector<Ends> ends(std::size(paths));
  std::vector<std::shared_ptr<SoundChannel>> channels;
  for (std::size_t i = 0; i < std::size(paths); ++i) {
    Sound sound{kit::net::URLRequest(paths[i])};
    EXPECT_FALSE(sound.loaded()) << paths[i];
    EXPECT_EQ(sound.length(), 0) << paths[i];
    channels.push_back(sound.play(40));
    ASSERT_NE(channels.back(), nullptr);
    ends[i].watch(*channels.back());
  }
  until(5000);
  for (std::size_t i = 0; i < std::size(paths); ++i) {
    EXPECT_TRUE(ends[i].at.empty()) << paths[i];
    EXPECT_EQ(channels[i]->position(), 40) << paths[i];
  }
}

TEST_F(SoundTest, APlaybackCompletesOnceAtTheFirstFrameItsEndHasPassed) {
  auto sound = tone(100);
  Ends ends;
  auto channel = sound->play();
  ends.watch(*channel);
  until(2000);
  // Frames step the clock 0, 16, 33, 50, 66, 83, 100, ...: it began at 0, so it ends at the frame of 100.
  EXPECT_EQ(ends.at, (std::vector<std::int32_t>{100}));
  EXPECT_EQ(channel->position(), 100);
  ASSERT_EQ(played().size(), 1u);
  EXPECT_EQ(played()[0].end, End::Completed);
  EXPECT_EQ(played()[0].endedAt, 100u);
}

TEST_F(SoundTest, PositionFollowsTheClockFromTheStartAndRepeatsForLoops) {
  auto sound = tone(100);
  Ends ends;
  auto channel = sound->play(40, 2);
  ends.watch(*channel);
  EXPECT_EQ(channel->position(), 40);  // not yet begun
  harness.frames(1);
  const std::uint32_t began = played().at(0).at;
  // Each pass runs from 40 to 100 ms: 60 ms, three times.
  struct {
    std::int32_t clock;
    double position;
  } cases[] = {{16, 56}, {50, 90}, {66, 46}, {133, 53}, {166, 86}};
  for (const auto& c : cases) {
    until(std::int32_t(began) + c.clock);
    EXPECT_EQ(channel->position(), c.position) << c.clock;
  }
  until(1000);
  EXPECT_EQ(ends.at, (std::vector<std::int32_t>{std::int32_t(began) + 183}));
  EXPECT_EQ(played()[0].startMs, 40);
  EXPECT_EQ(played()[0].loops, 2);
}

// 97 frames at 10 kHz last 9.7 ms, but 427.77 frames of the mixing format: what is heard is 428 of them,
// 9.7052 ms, from 0, or the 282 from frame 146 (3.3 ms). Wrapped in milliseconds, every repeat drifts from
// that by the part of a frame the pass's length is off; counted in frames, no number of repeats does, not
// even INT_MAX (looping for good) after the clock has counted for days.
TEST_F(SoundTest, APositionIsWhatIsHeardAfterAnyNumberOfRepeats) {
  const std::string short97 = testkit::wavBytes({10000, 1, 16, 97});
  const std::string longest = testkit::silentWavBytes({8000, 1, 8, 0}, kit::backend::kMaxSoundSeconds * 8000);
  constexpr int kForGood = std::numeric_limits<int>::max();
  const struct {
    const char* what;
    const std::string& wav;
    double startMs;
    int loops;
    std::uint32_t after;
    double position;
  } cases[] = {
      {"500 repeats in", short97, 0, 1000, 4855, 105.5 / 44.1},
      {"from between two frames, 500 repeats in", short97, 3.3, 1000, 3199, 3.3 + 75.9 / 44.1},
      {"looping for good, a day in", short97, 0, kForGood, 86'400'000, 388 / 44.1},
      {"looping for good, 46 days in", short97, 0, kForGood, 4'000'000'000, 304 / 44.1},
      // The longest sound from 1 s, 299 s a pass: over all its repeats its frames pass 2^53, a double's
      // exact integers, and in 44100ths of a millisecond, 2^64.
      {"the longest sound, looping for good", longest, 1000, kForGood, 4'000'000'000, 278'000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Ends ends;
    const auto sound = music(c.wav);
    auto channel = sound->play(c.startMs, c.loops);
    ends.watch(*channel);
    const std::uint32_t began = this->began();
    harness.input().setClock(began + c.after);
    EXPECT_NEAR(channel->position(), c.position, 1e-9);
    harness.frames(1);
    EXPECT_TRUE(ends.at.empty());
    // A frame on, still within a pass, and stopped there.
    const double position = channel->position();
    EXPECT_GE(position, c.startMs);
    EXPECT_LT(position, sound->length());
    channel->stop();
    EXPECT_EQ(channel->position(), position);
    EXPECT_EQ(played().back().end, End::Stopped);
  }
}

// The clock ends a playback after its last frame, counted as the mixer counts them: 500 passes of 428
// frames end at 4852.61 ms, where 500 of 9.7 ms would end at 4850, and 500 of 282 frames at 3197.28 ms.
TEST_F(SoundTest, TheClockEndsAPlaybackAtItsLastFrame) {
  const std::string short97 = testkit::wavBytes({10000, 1, 16, 97});
  const struct {
    const char* what;
    std::string wav;
    double startMs;
    int loops;
    // The last whole millisecond before the end, the position heard there, and the end.
    std::uint32_t before;
    double position;
    std::uint32_t end;
  } cases[] = {
      {"a short pass, 500 times", short97, 0, 499, 4852, 401.2 / 44.1, 4853},
      {"from between two frames, 500 times", short97, 3.3, 499, 3197, 3.3 + 269.7 / 44.1, 3198},
      {"a pass of whole milliseconds", testkit::wavBytes({8000, 1, 16, 800}), 40, 2, 179, 99, 180},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto sound = music(c.wav);
    Ends ends;
    auto channel = sound->play(c.startMs, c.loops);
    ends.watch(*channel);
    const std::uint32_t began = this->began();
    harness.input().setClock(began + c.before);
    EXPECT_NEAR(channel->position(), c.position, 1e-9);
    harness.frames(1);
    EXPECT_TRUE(ends.at.empty());
    harness.input().setClock(began + c.end);
    harness.frames(1);
    EXPECT_EQ(ends.at, (std::vector<std::int32_t>{std::int32_t(began + c.end)}));
    EXPECT_EQ(played().back().endedAt, began + c.end);
    EXPECT_EQ(channel->position(), sound->length());
  }
}

TEST_F(SoundTest, TwoPlaybacksOfOneSoundOverlapEachWithItsOwnVolumeAndEnd) {
  auto sound = tone(200);
  Ends first, second;
  const SoundTransform quiet = volume(0.2);
  auto a = sound->play(0, 0, &quiet);
  first.watch(*a);
  until(100);
  auto b = sound->play();
  b->setSoundTransform(volume(0.9));
  second.watch(*b);
  until(1000);

  ASSERT_EQ(played().size(), 2u);
  const auto& pa = played()[0];
  const auto& pb = played()[1];
  EXPECT_EQ(pa.volumes, (std::vector<double>{0.2}));
  EXPECT_EQ(pb.volumes, (std::vector<double>{0.9}));
  EXPECT_LT(pb.at, pa.endedAt);  // the second began while the first was sounding
  EXPECT_EQ(first.at, (std::vector<std::int32_t>{std::int32_t(pa.at) + 200}));
  ASSERT_EQ(second.at.size(), 1u);
  EXPECT_GE(second.at[0], std::int32_t(pb.at) + 200);
  EXPECT_LT(second.at[0], std::int32_t(pb.at) + 217);
}

TEST_F(SoundTest, TheVolumeAssignedRightAfterPlayIsTheFirstOneHeard) {
  auto sound = tone(500);
  auto channel = sound->play();
  channel->setSoundTransform(volume(0.3));
  harness.frames(2);
  channel->setSoundTransform(volume(0.7));
  channel->setSoundTransform(volume(4));  // kept as given, heard at full volume
  harness.frames(1);
  ASSERT_EQ(played().size(), 1u);
  EXPECT_EQ(played()[0].volumes, (std::vector<double>{0.3, 0.7, 1}));
  EXPECT_EQ(channel->soundTransform().volume, 4);
}

TEST_F(SoundTest, AStoppedPlaybackNeverCompletes) {
  auto sound = tone(100);
  Ends ends, never;
  auto channel = sound->play();
  ends.watch(*channel);
  until(50);
  channel->stop();
  const double stoppedAt = channel->position();
  EXPECT_EQ(stoppedAt, 50);
  // Stopped in the turn it was asked for: it never begins at all.
  auto unheard = sound->play();
  never.watch(*unheard);
  unheard->stop();
  until(2000);
  EXPECT_TRUE(ends.at.empty());
  EXPECT_TRUE(never.at.empty());
  EXPECT_EQ(channel->position(), stoppedAt);
  ASSERT_EQ(played().size(), 1u);
  EXPECT_EQ(played()[0].end, End::Stopped);
  EXPECT_EQ(played()[0].endedAt, 50u);
}

TEST_F(SoundTest, AListenerThatPlaysAgainIsHeardFromTheFrameOfTheEnd) {
  auto sound = tone(100);
  int plays = 0;
  std::shared_ptr<SoundChannel> current;
  std::function<void()> start = [&] {
    ++plays;
    current = sound->play();
    current->setSoundTransform(volume(0.3));
    current->addEventListener(kit::events::Event::SOUND_COMPLETE, [&](kit::events::Event&) {
      if (plays < 3) start();
    });
  };
  start();
  until(1000);
  ASSERT_EQ(played().size(), 3u);
  for (std::size_t i = 1; i < 3; ++i) {
    EXPECT_EQ(played()[i].at, played()[i - 1].endedAt) << i;
    EXPECT_EQ(played()[i].volumes, (std::vector<double>{0.3})) << i;
  }
}

TEST_F(SoundTest, APlaybackFromPastTheEndCompletesAtOnce) {
  auto sound = tone(100);
  Ends ends;
  auto channel = sound->play(250);
  ends.watch(*channel);
  harness.frames(1);
  EXPECT_EQ(ends.at, (std::vector<std::int32_t>{0}));
}

TEST(SoundAssets, TheGeneratedThemeIsStreamedMusicAndTheDialogClickIsAShortSound) {
  testkit::Harness harness;
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(KORVEL_GAME_DIR);
  kit::Assets::setDefaultLibraryFactory([] { return std::make_shared<DefaultAssetLibrary>(); });
  const auto theme = kit::Assets::getSound("soundTheme");
  const auto click = kit::Assets::getSound("dialog");
  std::filesystem::current_path(before);

  ASSERT_NE(theme, nullptr);
  ASSERT_NE(click, nullptr);
  EXPECT_TRUE(theme->streaming());
  EXPECT_FALSE(click->streaming());
  EXPECT_GE(theme->length(), 15000);
  EXPECT_LE(theme->length(), 40000);
  EXPECT_GT(click->length(), 0);
  EXPECT_LT(click->length(), 300);
}

}  // namespace
