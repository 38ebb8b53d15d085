// What is heard, buffer by buffer through the mixing step, of sounds decoded whole and streamed from their
// files alike: overlaps, starts, stops, repeats, converted rates and files that change while they play.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <numbers>
#include <string>
#include <vector>

#include "kit/Lib.hpp"
#include "kit/backend/sound/Lane.hpp"
#include "kit/backend/sound/MixerAudio.hpp"
#include "kit/backend/sound/ReaderPool.hpp"
#include "kit/backend/sound/WavDecoder.hpp"
#include "kit/events/Event.hpp"
#include "kit/media/Sound.hpp"
#include "mixer/RealTimeWatch.hpp"
#include "support/Harness.hpp"
#include "support/SoundFiles.hpp"
#include "support/TempFolder.hpp"

using kit::backend::Lane;
using kit::backend::MixerAudio;
using kit::backend::Pcm;
using kit::backend::ReaderPool;
using kit::media::Sound;
using kit::media::SoundChannel;
using kit::media::SoundTransform;

namespace {

constexpr std::size_t kBuffer = 1024;
constexpr int kRate = Pcm::kRate;

// A sweep from 200 Hz rising 200 Hz a second: no stretch of it looks like another, so a stretch heard
// tells where in the sound it came from.
double sweep(double t) { return 0.4 * std::sin(2 * std::numbers::pi * (200 * t + 100 * t * t)); }

SoundTransform transform(double volume, double pan = 0) {
  SoundTransform t;
  t.volume = volume;
  t.pan = pan;
  return t;
}

// The amplitude of `hz` in `samples` (one channel of interleaved stereo), by a Goertzel filter.
double amplitudeOf(const std::vector<std::int16_t>& heard, std::size_t from, std::size_t frames, double hz,
                   int channel = 0) {
  const double w = 2 * std::numbers::pi * hz / kRate;
  double s1 = 0, s2 = 0;
  for (std::size_t i = 0; i < frames; ++i) {
    const double s = heard[(from + i) * 2 + std::size_t(channel)] + 2 * std::cos(w) * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  return 2 * std::sqrt(s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2) / double(frames);
}

// Pulls the mix as the device does: every step checked for allocations and locks.
void mixStep(MixerAudio& engine, std::int16_t* out, std::size_t frames) {
  const std::size_t allocations = testkit::MixingStep::allocations();
  const std::size_t locks = testkit::MixingStep::locks();
  {
    testkit::MixingStep step;
    engine.mix(out, frames);
  }
  EXPECT_EQ(testkit::MixingStep::allocations(), allocations) << "the mixing step allocated or freed";
  EXPECT_EQ(testkit::MixingStep::locks(), locks) << "the mixing step took a lock";
}

class MixerTest : public ::testing::TestWithParam<bool> {
 protected:
  MixerTest() {
    harness.boot({});
    kit::backend::useAudio(engine);
  }
  ~MixerTest() override {
    // The engine goes, and its readers with it: no thread outlives the test.
    kit::backend::useAudio(nullptr);
    engine.reset();
    ReaderPool::waitForNoReaders();
  }

  bool streamed() const { return GetParam(); }

  std::shared_ptr<Sound> sound(const std::string& name, const std::string& bytes, bool streaming) {
    auto made = std::make_shared<Sound>(kit::net::URLRequest(files.write(name, bytes)), nullptr, streaming);
    EXPECT_TRUE(made->loaded()) << name;
    return made;
  }
  std::shared_ptr<Sound> sound(const std::string& name, const std::string& bytes) {
    return sound(name, bytes, streamed());
  }
  // A 44.1 kHz stereo sweep of `seconds`, and what its samples are: heard at volume 1 they come out
  // exactly, so a stretch heard can be matched sample for sample.
  std::shared_ptr<Sound> sweepSound(double seconds) {
    const int frames = int(seconds * kRate);
    reference.resize(std::size_t(frames) * 2);
    for (int f = 0; f < frames; ++f)
      reference[std::size_t(f) * 2] = reference[std::size_t(f) * 2 + 1] =
          std::int16_t(std::lround(sweep(double(f) / kRate) * 32767));
    return sound("sweep.wav", testkit::wavOf({kRate, 2, 16, frames}, sweep));
  }

  // Mixes until `frames` frames have been heard in all, a buffer at a time, each after a frame of the kit
  // (which begins the playbacks asked for and hands out their ends).
  void hearUntil(std::size_t frames) {
    while (heardFrames() < frames) {
      harness.frames(1);
      const std::size_t count = std::min(kBuffer, frames - heardFrames());
      engine->waitForReadAhead(count);
      const std::size_t at = heard.size();
      heard.resize(at + count * 2);
      mixStep(*engine, heard.data() + at, count);
    }
    harness.frames(1);
  }
  void hearFor(double ms) { hearUntil(heardFrames() + std::size_t(ms * kRate / 1000)); }
  std::size_t heardFrames() const { return heard.size() / 2; }

  // Whether frames [from, from + count) of what was heard are `expected` from frame `at` on, sample for
  // sample, summed with `also` from frame `alsoAt` when given.
  ::testing::AssertionResult heardExactly(std::size_t from, std::size_t count, std::size_t at,
                                          std::optional<std::size_t> alsoAt = std::nullopt) const {
    for (std::size_t i = 0; i < count * 2; ++i) {
      int want = reference.at(at * 2 + i);
      if (alsoAt) want += reference.at(*alsoAt * 2 + i);
      if (heard.at(from * 2 + i) != want)
        return ::testing::AssertionFailure() << "frame " << from + i / 2 << " heard " << heard[from * 2 + i]
                                             << ", the sound's frame " << at + i / 2 << " is " << want;
    }
    return ::testing::AssertionSuccess();
  }
  // The last frame heard louder than `level`, plus one; 0 when none.
  std::size_t heardEnd(int level) const {
    for (std::size_t i = heard.size(); i > 0; --i)
      if (std::abs(int(heard[i - 1])) > level) return (i - 1) / 2 + 1;
    return 0;
  }

  int watch(SoundChannel& channel) {
    const int index = int(ends.size());
    ends.push_back(0);
    channel.addEventListener(kit::events::Event::SOUND_COMPLETE,
                             [this, index](kit::events::Event&) { ++ends[std::size_t(index)]; });
    return index;
  }

  testkit::Harness harness;
  testkit::TempFolder files;
  std::shared_ptr<MixerAudio> engine = std::make_shared<MixerAudio>();
  std::vector<std::int16_t> heard;
  std::vector<std::int16_t> reference;
  std::vector<int> ends;
};

TEST_P(MixerTest, FiveTonesAtOnceAreEachHeardAtTheirVolumeAndPan) {
  // Three of the kind under test and two of the other, each with a volume and a pan of its own.
  const struct {
    double hz;
    bool streaming;
    double volume, pan;
  } tones[] = {{500, streamed(), 1, 0},
               {700, streamed(), 0.5, -1},
               {900, streamed(), 0.8, 0.5},
               {1100, !streamed(), 1, 1},
               {1300, !streamed(), 0.3, -0.25}};
  std::vector<std::shared_ptr<Sound>> sounds;
  std::vector<std::shared_ptr<SoundChannel>> channels;
  for (const auto& t : tones) {
    sounds.push_back(sound("tone" + std::to_string(int(t.hz)) + ".wav",
                           testkit::wavBytes({kRate, 2, 16, kRate}, t.hz, 0.15), t.streaming));
    channels.push_back(sounds.back()->play(0, 0));
    channels.back()->setSoundTransform(transform(t.volume, t.pan));
  }
  const std::size_t from = heardFrames();
  hearFor(500);
  for (const auto& t : tones) {
    SCOPED_TRACE(t.hz);
    const double full = 0.15 * 32767 * t.volume;
    EXPECT_NEAR(amplitudeOf(heard, from, 8820, t.hz, 0), full * std::min(1.0, 1 - t.pan), full * 0.02 + 5);
    EXPECT_NEAR(amplitudeOf(heard, from, 8820, t.hz, 1), full * std::min(1.0, 1 + t.pan), full * 0.02 + 5);
  }
}

TEST_P(MixerTest, OneSoundPlayedTwiceIsHeardTwiceAndStoppingTheFirstLeavesTheSecond) {
  auto swept = sweepSound(3);
  auto first = swept->play();
  const std::size_t a = heardFrames();
  hearFor(500);
  auto second = swept->play();
  const std::size_t b = heardFrames();
  hearFor(500);
  // Both at once, each from its own start, sample for sample.
  EXPECT_TRUE(heardExactly(b, heardFrames() - b - kBuffer, 0, b - a));
  first->stop();
  const std::size_t stopped = heardFrames();
  hearFor(1000);
  EXPECT_TRUE(heardExactly(stopped, heardFrames() - stopped, stopped - b));
  EXPECT_DOUBLE_EQ(second->position(), double(heardFrames() - b) * 1000 / kRate);
}

TEST_P(MixerTest, APlaybackStartsAtTheSampleOfItsStartPosition) {
  auto swept = sweepSound(5);
  auto channel = swept->play(1500);
  const std::size_t at = heardFrames();
  hearFor(300);
  EXPECT_TRUE(heardExactly(at, heardFrames() - at, 1500 * kRate / 1000));
  EXPECT_DOUBLE_EQ(channel->position(), 1500 + double(heardFrames() - at) * 1000 / kRate);
}

TEST_P(MixerTest, StopThenPlayFromTheReportedPositionGoesOnWhereItStopped) {
  auto swept = sweepSound(5);
  auto channel = swept->play();
  const std::size_t at = heardFrames();
  hearFor(1500);
  channel->stop();
  const double position = channel->position();
  const std::size_t played = heardFrames() - at;
  EXPECT_DOUBLE_EQ(position, double(played) * 1000 / kRate);
  hearFor(100);
  auto resumed = swept->play(position);
  const std::size_t again = heardFrames();
  hearFor(300);
  EXPECT_TRUE(heardExactly(again, heardFrames() - again, played));
}

TEST_P(MixerTest, EveryRepeatStartsAgainAtTheStartPositionAndTheEndComesAfterTheLastSample) {
  auto swept = sweepSound(2);
  auto channel = swept->play(1000, 3);
  const int end = watch(*channel);
  const std::size_t at = heardFrames();
  const std::size_t pass = kRate;
  hearUntil(at + 4 * pass - 1);
  EXPECT_EQ(ends[end], 0) << "ended before its last sample was mixed";
  for (std::size_t k = 0; k < 3; ++k) EXPECT_TRUE(heardExactly(at + k * pass, pass, pass)) << "pass " << k;
  EXPECT_DOUBLE_EQ(channel->position(), 1000 + double(pass - 1) * 1000 / kRate);
  hearFor(100);
  EXPECT_TRUE(heardExactly(at + 3 * pass, pass, pass)) << "last pass";
  EXPECT_EQ(heardEnd(0), at + 4 * pass);
  EXPECT_EQ(ends[end], 1);
  EXPECT_EQ(channel->position(), 2000);
}

TEST_P(MixerTest, ConvertedRatesKeepEverySample) {
  const struct {
    testkit::WavShape shape;
  } cases[] = {{{8000, 1, 16, 680}},  // 85 ms
               {{11025, 2, 8, 937}},        {{22050, 1, 16, 3 * 22050}}, {{32000, 2, 16, 4000}},
               {{48000, 2, 16, 3 * 48000}}, {{96000, 1, 32, 9600}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.shape.rate) + " Hz, " + std::to_string(c.shape.channels) + " channels");
    heard.clear();
    // Never silent: a tone over a constant, so the last sample heard is the sound's last.
    auto converted = sound("rate.wav", testkit::wavOf(c.shape, [](double t) {
                             return 0.3 + 0.2 * std::sin(2 * std::numbers::pi * 300 * t);
                           }));
    const auto frames = std::size_t(std::llround(double(c.shape.frames) * kRate / c.shape.rate));
    EXPECT_DOUBLE_EQ(converted->length(), double(c.shape.frames) * 1000 / c.shape.rate);
    auto channel = converted->play();
    const int end = watch(*channel);
    const std::size_t at = heardFrames();
    hearUntil(at + frames + kBuffer);
    EXPECT_NEAR(double(heardEnd(0.05 * 32767)), double(at + frames), 1);
    EXPECT_EQ(ends[end], 1);
  }
}

// A file cut or rewritten in place while it plays: what was read ahead plays, then silence to the end of
// the playback and its one end; no noise, and a playback of it afterwards is silence as long as the sound.
TEST_P(MixerTest, AFileChangedWhileItPlaysEndsInSilence) {
  const std::string noise = testkit::wavOf({kRate, 2, 16, 5 * kRate},
                                           [](double t) { return std::sin(1e7 * t * t) > 0 ? 1.0 : -1.0; });
  const struct {
    const char* what;
    std::function<void(const std::string& path)> change;
  } cases[] = {{"cut to nothing", [](const std::string& path) { std::filesystem::resize_file(path, 0); }},
               {"rewritten with another sound", [&noise](const std::string& path) {
                  std::ofstream(path, std::ios::binary | std::ios::trunc) << noise;
                }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    heard.clear();
    ends.clear();
    auto tone = sound("changed.wav", testkit::wavBytes({22050, 1, 16, 3 * 22050}, 440, 0.5));
    auto channel = tone->play();
    const int end = watch(*channel);
    const std::size_t at = heardFrames();
    hearFor(500);
    c.change(files.path("changed.wav"));
    const std::size_t changed = heardFrames();
    hearUntil(at + 3 * kRate + kBuffer);
    EXPECT_EQ(ends[end], 1);
    EXPECT_EQ(channel->position(), 3000);
    // Never louder than the tone, and silent once what was read before the change has played.
    EXPECT_LE(heardEnd(0), at + 3 * kRate);
    EXPECT_EQ(heardEnd(int(0.5 * 32767 * 1.03)), 0u);
    // What was read ahead before the change plays: the ring, and at most as much again in the piece
    // being converted.
    if (streamed())
      EXPECT_LE(heardEnd(0), changed + 2 * kit::backend::Lane::kRingFrames);
    else
      EXPECT_GE(heardEnd(0), at + 3 * kRate - 100);

    auto again = tone->play();
    const int againEnd = watch(*again);
    const std::size_t start = heardFrames();
    hearUntil(start + 3 * kRate - kBuffer);
    EXPECT_EQ(ends[againEnd], 0) << "a broken file must not end at once, over and over";
    hearFor(100);
    EXPECT_EQ(ends[againEnd], 1);
  }
}

// A thousand playbacks at once: the 64 loudest are mixed (of equals, the newest), every other one goes on
// in silence with its position and its end, and one silenced is heard again from where it has got to.
TEST_P(MixerTest, AThousandPlaybacksKeepTimeWithTheLoudestSixtyFourHeard) {
  constexpr int kLevel = 100;
  constexpr std::size_t kLoud = kit::backend::Mixer::kMaxHeard;
  auto swept = sweepSound(3);
  auto steady =
      sound("steady.wav", testkit::wavOf({kRate, 2, 16, kRate}, [](double) { return kLevel / 32767.0; }));
  auto sweepChannel = swept->play();
  harness.frames(1);
  const std::size_t sweepAt = heardFrames();
  // As loud as the sweep and newer, so they, not the sweep, are heard; the quiet ones at a quarter.
  std::vector<std::shared_ptr<SoundChannel>> loud, quiet;
  std::vector<bool> endsOfLoud;
  for (std::size_t i = 0; i < 1000; ++i) {
    const bool isLoud = i % 15 == 0 && loud.size() < kLoud;
    auto channel = steady->play();
    channel->setSoundTransform(transform(isLoud ? 1 : 0.25));
    endsOfLoud.resize(std::size_t(watch(*channel)) + 1);
    endsOfLoud.back() = isLoud;
    (isLoud ? loud : quiet).push_back(channel);
  }
  ASSERT_EQ(loud.size(), kLoud);
  const std::size_t at = heardFrames();
  hearFor(300);
  for (std::size_t f = at; f < heardFrames(); ++f)
    ASSERT_EQ(heard[f * 2], int(kLoud) * kLevel) << "frame " << f << ": not the 64 loudest alone";
  const double mixedMs = double(heardFrames() - at) * 1000 / kRate;
  for (const auto& channel : quiet) ASSERT_DOUBLE_EQ(channel->position(), mixedMs);
  EXPECT_DOUBLE_EQ(sweepChannel->position(), double(heardFrames() - sweepAt) * 1000 / kRate);

  // The sweep is now the loudest, beside the 63 newest quiet ones, and goes on from where it had got to.
  for (const auto& channel : loud) channel->stop();
  const std::size_t rejoined = heardFrames();
  hearFor(200);
  const int quietLevel = (kLevel * 4096) >> 14;
  for (std::size_t f = rejoined; f < heardFrames(); ++f)
    ASSERT_EQ(heard[f * 2] - int(kLoud - 1) * quietLevel, reference[(f - sweepAt) * 2]) << "frame " << f;

  hearUntil(at + kRate + kBuffer);
  for (std::size_t i = 0; i < ends.size(); ++i) ASSERT_EQ(ends[i], endsOfLoud[i] ? 0 : 1) << "playback " << i;
  for (const auto& channel : quiet) ASSERT_EQ(channel->position(), 1000);
}

// A stop on the event thread that crosses the end on the audio thread: no end is reported for a stopped
// playback, and nothing is left behind.
TEST_P(MixerTest, AStopThatCrossesTheEndReportsNoEnd) {
  auto tone = sound("short.wav", testkit::wavBytes({kRate, 2, 16, 2000}, 440, 0.3));
  auto channel = tone->play();
  const int end = watch(*channel);
  harness.frames(1);
  // The whole sound is mixed, but the turn that would hand out its end has not come.
  std::vector<std::int16_t> out(kBuffer * 2 * 3);
  engine->waitForReadAhead(3 * kBuffer);
  mixStep(*engine, out.data(), 3 * kBuffer);
  channel->stop();
  harness.frames(3);
  EXPECT_EQ(ends[end], 0);
  EXPECT_DOUBLE_EQ(channel->position(), tone->length());
}

// "Loop forever" plays on, every pass from the start position, with the position inside the pass.
TEST_P(MixerTest, LoopingForeverPlaysOn) {
  auto swept = sweepSound(0.05);
  auto channel = swept->play(10, std::numeric_limits<int>::max());
  const int end = watch(*channel);
  const std::size_t first = 441;
  const std::size_t pass = reference.size() / 2 - first;
  const std::size_t at = heardFrames();
  hearFor(1000);
  for (std::size_t k = 0; k + 1 < (heardFrames() - at) / pass; ++k)
    ASSERT_TRUE(heardExactly(at + k * pass, pass, first)) << "pass " << k;
  EXPECT_EQ(ends[end], 0);
  EXPECT_DOUBLE_EQ(channel->position(), 10 + double((heardFrames() - at) % pass) * 1000 / kRate);
}

INSTANTIATE_TEST_SUITE_P(DecodedAndStreamed, MixerTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Streamed" : "Decoded"; });

// A stream whose reads wait for the test: a read that stalls.
class StalledStream final : public Pcm::Stream {
 public:
  struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    int inside = 0;  // reads begun

    void waitForARead() {
      std::unique_lock lock(mutex);
      opened.wait(lock, [this] { return inside > 0; });
    }
  };

  explicit StalledStream(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {}

  std::unique_ptr<Pcm::Reader> open(std::uint64_t) const override { return std::make_unique<Reader>(gate_); }

 private:
  class Reader final : public Pcm::Reader {
   public:
    explicit Reader(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {}
    std::size_t read(std::int16_t* into, std::size_t frames) override {
      std::unique_lock lock(gate_->mutex);
      ++gate_->inside;
      gate_->opened.notify_all();
      gate_->opened.wait(lock, [this] { return gate_->open; });
      std::fill(into, into + frames * 2, std::int16_t(1000));
      return frames;
    }

   private:
    std::shared_ptr<Gate> gate_;
  };

  std::shared_ptr<Gate> gate_;
};

// A second of sound whose reads stall until the test lets them go.
class MixerStall : public ::testing::Test {
 protected:
  MixerStall() {
    harness.boot({});
    kit::backend::useAudio(engine);
    stalled->stream = std::make_shared<StalledStream>(gate);
    stalled->frames = kRate;
    stalled->lengthMs = 1000;
  }
  ~MixerStall() override {
    kit::backend::useAudio(nullptr);
    engine.reset();
    release();
    ReaderPool::waitForNoReaders();
  }

  void release() {
    {
      std::lock_guard lock(gate->mutex);
      gate->open = true;
    }
    gate->opened.notify_all();
  }

  testkit::Harness harness;
  std::shared_ptr<MixerAudio> engine = std::make_shared<MixerAudio>();
  std::shared_ptr<StalledStream::Gate> gate = std::make_shared<StalledStream::Gate>();
  std::shared_ptr<Pcm> stalled = std::make_shared<Pcm>();
  std::vector<std::int16_t> out = std::vector<std::int16_t>(kBuffer * 2);
};

// A read that stalls is a gap in its own voice alone: the playbacks begun with it start once they have
// waited a moment for it, and a stop never waits for the read.
TEST_F(MixerStall, AStalledReadHoldsNothingButItsOwnVoice) {
  auto steady = std::make_shared<Pcm>();
  steady->samples.assign(std::size_t(kRate) * 2, 2000);
  steady->frames = kRate;
  steady->lengthMs = 1000;
  auto& audio = kit::backend::audio();
  auto late = audio.play(stalled, 0, 0, {});
  auto onTime = audio.play(steady, 0, 0, {});
  auto alsoStalled = audio.play(stalled, 0, 0, {});
  harness.frames(1);

  for (int i = 0; i < 10; ++i) mixStep(*engine, out.data(), kBuffer);
  EXPECT_EQ(out.front(), 2000);
  EXPECT_EQ(out.back(), 2000);
  EXPECT_EQ(late->position(), 0);
  EXPECT_DOUBLE_EQ(onTime->position(),
                   double(10 * kBuffer - kit::backend::Mixer::kJoinWaitFrames) * 1000 / kRate);

  // Stopped while its reader is stuck: at once, and the other stalled one goes on waiting.
  alsoStalled->stop();
  harness.frames(1);
  release();
  engine->waitForReadAhead(kBuffer);
  mixStep(*engine, out.data(), kBuffer);
  EXPECT_EQ(out.front(), 3000);
  EXPECT_DOUBLE_EQ(late->position(), double(kBuffer) * 1000 / kRate);
}

TEST_F(MixerStall, TheEngineGoesAtOnceWhileAReadIsStuck) {
  auto channel = kit::backend::audio().play(stalled, 0, 0, {});
  harness.frames(1);
  mixStep(*engine, out.data(), kBuffer);
  gate->waitForARead();
  channel->stop();
  // Every reader but the stuck one ends with the engine; that one ends when its read returns.
  kit::backend::useAudio(nullptr);
  engine.reset();
  EXPECT_GE(ReaderPool::liveReaders(), 1);
  release();
  ReaderPool::waitForNoReaders();
  EXPECT_EQ(ReaderPool::liveReaders(), 0);
}

// A stream that gives a steady level.
class SteadyStream final : public Pcm::Stream {
 public:
  std::unique_ptr<Pcm::Reader> open(std::uint64_t) const override { return std::make_unique<Reader>(); }

 private:
  struct Reader final : Pcm::Reader {
    std::size_t read(std::int16_t* into, std::size_t frames) override {
      std::fill(into, into + frames * 2, std::int16_t(1000));
      return frames;
    }
  };
};

// Run in a child process of its own: 0 when a streamed playback with no reader thread was silent, in time,
// ended once, and the line saying why was traced.
int silentWithoutReaders() {
  // The superuser is not held to the limit: the child gives up its rights first.
  if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 2;
  const rlimit none{0, 0};
  if (setrlimit(RLIMIT_NPROC, &none) != 0) return 3;
  testkit::Harness harness;
  harness.boot({});
  auto engine = std::make_shared<MixerAudio>();
  kit::backend::useAudio(engine);
  auto pcm = std::make_shared<Pcm>();
  pcm->stream = std::make_shared<SteadyStream>();
  pcm->frames = 3 * kBuffer;
  pcm->lengthMs = double(pcm->frames) * 1000 / kRate;
  auto channel = kit::backend::audio().play(pcm, 0, 0, {});
  int ended = 0;
  channel->addEventListener(kit::events::Event::SOUND_COMPLETE, [&ended](kit::events::Event&) { ++ended; });
  harness.frames(1);
  std::vector<std::int16_t> out(kBuffer * 2);
  int loud = 0;
  for (int i = 0; i < 2; ++i) {
    engine->mix(out.data(), kBuffer);
    loud += int(std::count_if(out.begin(), out.end(), [](std::int16_t s) { return s != 0; }));
  }
  const bool inTime = channel->position() == double(2 * kBuffer) * 1000 / kRate;
  engine->mix(out.data(), kBuffer);
  harness.frames(1);
  const auto traces = harness.traceMessages();
  const bool said = std::any_of(traces.begin(), traces.end(), [](const std::string& line) {
    return line.find("Streamed sounds play silent: could not start a thread") == 0;
  });
  return loud == 0 && inTime && ended == 1 && said ? 0 : 1;
}

// Where no thread may start (the user's process limit), streamed playbacks play silent, in time, and end
// on time; one line says why, and nothing is thrown at the player.
TEST(MixerReaders, WithNoThreadToReadAStreamedSoundIsSilentInTime) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::_Exit(silentWithoutReaders()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
