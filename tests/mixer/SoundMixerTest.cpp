// Sounds through SDL's audio device (its dummy and disk drivers) and without any audio device.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "kit/Lib.hpp"
#include "kit/backend/headless/HeadlessAudio.hpp"
#include "kit/backend/sdl/SdlAudio.hpp"
#include "kit/events/Event.hpp"
#include "kit/media/Sound.hpp"
#include "support/Harness.hpp"
#include "support/SoundFiles.hpp"
#include "support/TempFolder.hpp"

using kit::media::Sound;
using kit::media::SoundChannel;
using kit::media::SoundTransform;

namespace {

// Where and how each SOUND_COMPLETE of the watched channels arrived.
struct Ends {
  int count = 0;
  bool offThread = false;
  bool outsideStep = false;
};

class SoundMixerTest : public ::testing::Test {
 protected:
  ~SoundMixerTest() override {
    // Closes the device before the driver setting goes back.
    kit::backend::useAudio(std::make_shared<kit::backend::HeadlessAudio>());
    for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE"}) {
      if (saved_.count(name) && saved_[name])
        setenv(name, saved_[name]->c_str(), 1);
      else
        unsetenv(name);
    }
  }

  void setEnv(const char* name, const std::string& value) {
    if (!saved_.count(name)) {
      const char* was = std::getenv(name);
      saved_[name] = was ? std::optional<std::string>(was) : std::nullopt;
    }
    setenv(name, value.c_str(), 1);
  }
  void useDriver(const std::string& driver) {
    setEnv("SDL_AUDIODRIVER", driver);
    kit::backend::useAudio(kit::backend::makeSdlAudio());
    harness.boot({});
  }

  void watch(SoundChannel& channel) {
    channel.addEventListener(kit::events::Event::SOUND_COMPLETE, [this](kit::events::Event&) {
      ++ends.count;
      ends.offThread |= std::this_thread::get_id() != mainThread_;
      ends.outsideStep |= !insideStep_;
    });
  }
  // Steps frames in real time without moving the kit's clock, so that only the mixer can end a playback.
  void realFrames(
      int ms, const std::function<bool()>& done = [] { return false; }) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done() && std::chrono::steady_clock::now() < until) {
      insideStep_ = true;
      kit::Lib::step();
      insideStep_ = false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  std::shared_ptr<Sound> tone(int ms, double amplitude = 0.5, bool streaming = false) {
    const std::string path =
        files.write("tone.wav", testkit::wavBytes({44100, 2, 16, ms * 441 / 10}, 440, amplitude));
    return std::make_shared<Sound>(kit::net::URLRequest(path), nullptr, streaming);
  }
  // What the disk driver wrote, once the device is closed.
  std::vector<std::int16_t> heard(const std::string& output) {
    kit::backend::useAudio(std::make_shared<kit::backend::HeadlessAudio>());  // flushes the file
    std::ifstream in(output, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
  }

  testkit::Harness harness;
  testkit::TempFolder files;
  Ends ends;

 private:
  std::map<std::string, std::optional<std::string>> saved_;
  std::thread::id mainThread_ = std::this_thread::get_id();
  bool insideStep_ = false;
};

SoundTransform volume(double v) {
  SoundTransform t;
  t.volume = v;
  return t;
}

TEST_F(SoundMixerTest, TheGeneratedThemeEndsOnceOnTheEventThread) {
  useDriver("dummy");
  Sound theme(kit::net::URLRequest(std::string(KORVEL_GAME_DIR) + "/sound/theme.wav"), nullptr, true);
  ASSERT_TRUE(theme.loaded());
  auto channel = theme.play(theme.length() - 150);
  channel->setSoundTransform(volume(0.3));
  watch(*channel);
  realFrames(3000, [this] { return ends.count > 0; });
  realFrames(300);
  EXPECT_EQ(ends.count, 1);
  EXPECT_FALSE(ends.offThread);
  EXPECT_FALSE(ends.outsideStep);
}

TEST_F(SoundMixerTest, AStoppedPlaybackNeverCompletes) {
  useDriver("dummy");
  auto sound = tone(200);
  auto channel = sound->play();
  watch(*channel);
  realFrames(60);
  channel->stop();
  realFrames(500);
  EXPECT_EQ(ends.count, 0);
}

TEST_F(SoundMixerTest, ManyOverlappingPlaybacksEachGetAChannelAndEndOnce) {
  useDriver("dummy");
  auto sound = tone(100);
  std::vector<std::shared_ptr<SoundChannel>> channels;
  for (int i = 0; i < 40; ++i) {
    channels.push_back(sound->play());
    watch(*channels.back());
  }
  realFrames(3000, [this] { return ends.count >= 40; });
  realFrames(200);
  EXPECT_EQ(ends.count, 40);
  EXPECT_FALSE(ends.offThread);
}

// SDL's disk driver writes what the mixer outputs: the device format, 16-bit stereo at 44100 Hz.
TEST_F(SoundMixerTest, WhatIsHeardIsTheFileAtTheVolumeAssignedAfterPlay) {
  const std::string output = files.path("heard.raw");
  setEnv("SDL_DISKAUDIOFILE", output);
  useDriver("disk");
  auto sound = tone(300, 0.5);
  auto a = sound->play();
  a->setSoundTransform(volume(0.2));
  auto b = sound->play();
  b->setSoundTransform(volume(0.1));
  watch(*a);
  watch(*b);
  realFrames(3000, [this] { return ends.count == 2; });
  const std::vector<std::int16_t> samples = heard(output);
  int peak = 0;
  std::size_t loud = 0;
  for (std::int16_t s : samples) {
    peak = std::max(peak, std::abs(int(s)));
    if (std::abs(int(s)) > 3000) ++loud;
  }
  // Both playbacks of the 0.5 tone begin together, so they add up: 0.5 x (0.2 + 0.1) of full scale,
  // give or take the mixer's 1/128 volume steps; never more, so nothing was heard at volume 1.
  EXPECT_EQ(ends.count, 2);
  EXPECT_NEAR(peak, 0.15 * 32767, 0.15 * 32767 * 0.03);
  // 300 ms of stereo samples, of which a sine spends close to 60% above 3000, 61% of its peak.
  EXPECT_NEAR(double(loud), 300 * 44.1 * 2 * 0.6, 300 * 44.1 * 2 * 0.15);
}

// Music is read from its file as it plays, any number of playbacks at once, each at the volume assigned
// after play: the energy heard is what the tones carry, the repeat included, at these volumes.
TEST_F(SoundMixerTest, StreamedPlaybacksAreHeardTogetherWithTheirRepeats) {
  const std::string output = files.path("heard.raw");
  setEnv("SDL_DISKAUDIOFILE", output);
  useDriver("disk");
  auto music = tone(300, 0.5, true);
  auto other =
      std::make_shared<Sound>(kit::net::URLRequest(files.write(
                                  "other.wav", testkit::wavBytes({44100, 2, 16, 300 * 441 / 10}, 660, 0.5))),
                              nullptr, true);
  ASSERT_TRUE(music->loaded());
  ASSERT_TRUE(other->loaded());
  EXPECT_EQ(music->heldBytes(), 0u);
  auto first = music->play(0, 1);
  first->setSoundTransform(volume(0.2));
  auto second = other->play();
  second->setSoundTransform(volume(0.5));
  watch(*first);
  watch(*second);
  realFrames(5000, [this] { return ends.count == 2; });
  EXPECT_EQ(ends.count, 2);
  EXPECT_FALSE(ends.offThread);

  const std::vector<std::int16_t> samples = heard(output);
  double energy = 0;
  int peak = 0;
  for (std::int16_t s : samples) {
    energy += double(s) * s;
    peak = std::max(peak, std::abs(int(s)));
  }
  // A sine of amplitude a carries a^2 / 2 a sample: two passes of the first at 0.1, one of the second at
  // 0.25, 300 ms each on both channels.
  const double pass = 0.3 * 44100 * 2;
  const double full = 32767.0 * 32767.0;
  EXPECT_NEAR(energy, (2 * 0.1 * 0.1 / 2 + 0.25 * 0.25 / 2) * pass * full,
              0.05 * (2 * 0.1 * 0.1 / 2 + 0.25 * 0.25 / 2) * pass * full);
  EXPECT_LE(peak, 0.35 * 32767 * 1.01);
}

TEST_F(SoundMixerTest, WithoutADeviceTheClockEndsPlaybacksAsOnTheHeadlessBackEnd) {
  useDriver("no-such-driver");
  auto sound = tone(100);
  auto channel = sound->play();
  std::vector<std::int32_t> at;
  channel->addEventListener(kit::events::Event::SOUND_COMPLETE,
                            [&at](kit::events::Event&) { at.push_back(kit::Lib::getTimer()); });
  while (kit::Lib::getTimer() < 1000) harness.frames(1);
  EXPECT_EQ(at, (std::vector<std::int32_t>{100}));
  EXPECT_EQ(channel->position(), 100);
}

}  // namespace
