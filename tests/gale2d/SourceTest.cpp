// Audio sources: how they are made, their states, positions, volume limits and looping.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gale2d/Gale.hpp"
#include "gale2d/utils/GaleAudio.hpp"
#include "gale2d/utils/Source.hpp"
#include "kit/Assets.hpp"
#include "kit/Lib.hpp"
#include "kit/backend/headless/HeadlessAudio.hpp"
#include "kit/media/SoundChannel.hpp"
#include "support/Harness.hpp"
#include "support/SoundFiles.hpp"
#include "support/TempFolder.hpp"

using gale2d::Gale;
using gale2d::utils::GaleAudio;
using gale2d::utils::Source;
using kit::backend::HeadlessAudio;
using End = HeadlessAudio::Played::End;

namespace {

// Each test gets a temporary folder of sound files, served through a shelf installed as the
// default asset library before the harness boots. A fresh GaleAudio then replaces Gale::audio, so
// its source list starts empty.
class SourceTest : public ::testing::Test {
 protected:
  SourceTest() {
    auto shelf = std::make_shared<testkit::SoundShelf>();
    shelf->put("song", files.write("song.wav", testkit::wavBytes({8000, 1, 16, 3 * 8000})));  // 3 s
    shelf->put("click", files.write("click.wav", testkit::wavBytes({8000, 1, 16, 800})));     // 100 ms
    // This file is shelved as a kind other than sound, so newSource finds an asset that cannot
    // become a sound.
    shelf->put("picture", files.write("picture.png", "not a sound"), testkit::SoundShelf::Kind::Other);
    kit::Assets::setDefaultLibraryFactory([shelf] { return shelf; });
    harness.boot({});
    Gale::audio = std::make_shared<GaleAudio>();
  }

  // This steps whole frames until the library timer reaches ms, so it may run past ms by up to one
  // frame. That is why playback starts are compared within 17 ms.
  void until(std::int32_t ms) {
    while (kit::Lib::getTimer() < ms) harness.frames(1);
  }
  void wait(std::int32_t ms) { until(kit::Lib::getTimer() + ms); }
  const std::vector<HeadlessAudio::Played>& played() { return HeadlessAudio::installed()->played(); }
  // This looks the source up in GaleAudio's _sources, the list that newSource registers into.
  bool registered(const std::shared_ptr<Source>& s) {
    const auto& all = Gale::audio->_sources;
    return std::find(all.begin(), all.end(), s) != all.end();
  }

  testkit::TempFolder files;
  testkit::Harness harness;
};

// Before any play, tell gives 3 for the 3 s song in its default unit and 0 with "samples".
// getSourceCount is 0 because nothing is playing yet.
TEST_F(SourceTest, ANewSourceIsStoppedAtFullVolumeAndTellsItsLength) {
  auto s = Gale::audio->newSource("song");
  EXPECT_EQ(s->type(), "gale2d.utils.Source");
  EXPECT_TRUE(s->isStopped());
  EXPECT_FALSE(s->isPaused());
  EXPECT_FALSE(s->isLooping());
  EXPECT_FALSE(s->isStatic());
  EXPECT_EQ(s->getVolumeLimits()->min, 0);
  EXPECT_EQ(s->getVolumeLimits()->max, 1);
  EXPECT_EQ(s->getVolume(), 1);
  EXPECT_EQ(s->tell(), 3);
  EXPECT_EQ(s->tell("samples"), 0);
  EXPECT_EQ(Gale::audio->getSourceCount(), 0);
  // Passing "static" as the second argument makes isStatic true.
  EXPECT_TRUE(Gale::audio->newSource("song", "static")->isStatic());

  // The headless backend records a playback only once a frame has run. Its volumes list holds
  // every volume that playback was given.
  s->play();
  harness.frames(1);
  ASSERT_EQ(played().size(), 1u);
  EXPECT_EQ(played()[0].volumes, (std::vector<double>{1}));
}

// All five sources are made in the initializer, before any check runs. Only the missing asset goes
// unregistered; the non-sound asset, the number held in std::any and the null text are all
// registered, with no sound.
TEST_F(SourceTest, WhatASourceIsMadeFromDecidesItsSoundAndItsRegistration) {
  struct {
    const char* name;
    std::shared_ptr<Source> source;
    bool hasSound;
    bool isRegistered;
  } cases[] = {
      {"a sound asset", Gale::audio->newSource("song"), true, true},
      {"no asset", Gale::audio->newSource("nowhere"), false, false},
      {"an asset that is no sound", Gale::audio->newSource("picture"), false, true},
      {"a number", Gale::audio->newSource(std::any(42)), false, true},
      {"a null text", Gale::audio->newSource(static_cast<const char*>(nullptr)), false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.source->_sound != nullptr, c.hasSound) << c.name;
    EXPECT_EQ(registered(c.source), c.isRegistered) << c.name;
    if (c.hasSound) continue;
    // Without a sound nothing plays and nothing changes.
    c.source->play();
    c.source->pause();
    c.source->resume();
    EXPECT_TRUE(c.source->isStopped()) << c.name;
    EXPECT_EQ(c.source->tell(), 0) << c.name;
  }
  // One frame lets the backend record anything that was started, and nothing should have been.
  harness.frames(1);
  EXPECT_TRUE(played().empty());
}

// Each case runs steps on a fresh source of the 3 s song and checks the state it ends in and where
// each playback started. "waitN" lets N milliseconds of frames pass.
TEST_F(SourceTest, StateTable) {
  // Pause on a never-played source stays stopped, but pause after stop gives paused. Resume acts
  // only from paused. A second play starts anew at 0 while the first keeps playing. A seek of 2 in
  // samples still starts at 0. A song that ran to its end still reads playing.
  struct Case {
    const char* steps;
    const char* state;
    std::vector<double> starts;  // of every playback, in order
    std::vector<End> ends;       // how each ended by the last step
  } cases[] = {
      {"play", "playing", {0}, {End::None}},
      {"play wait500 play", "playing", {0, 0}, {End::None, End::None}},
      {"play wait500 play wait100 stop", "stopped", {0, 0}, {End::None, End::Stopped}},
      {"pause", "stopped", {}, {}},
      {"play wait1500 pause", "paused", {0}, {End::Stopped}},
      {"play wait1500 pause resume", "playing", {0, 1500}, {End::Stopped, End::None}},
      {"play wait1500 pause play", "playing", {0, 1500}, {End::Stopped, End::None}},
      {"play wait1500 pause stop play", "playing", {0, 1500}, {End::Stopped, End::None}},
      {"play wait1500 pause seek2 resume", "playing", {0, 2000}, {End::Stopped, End::None}},
      {"seek2 play", "playing", {2000}, {End::None}},
      {"seek2samples play", "playing", {0}, {End::None}},
      {"play wait500 stop", "stopped", {0}, {End::Stopped}},
      {"play wait500 stop resume", "stopped", {0}, {End::Stopped}},
      {"play wait500 resume", "playing", {0}, {End::None}},
      {"resume", "stopped", {}, {}},
      {"play wait500 stop pause", "paused", {0}, {End::Stopped}},
      {"play wait3500", "playing", {0}, {End::Completed}},
      {"play wait3500 stop", "stopped", {0}, {End::Completed}},
  };
  // The backend's record builds up across cases, so before marks where this case's playbacks
  // begin.
  for (const auto& c : cases) {
    const std::size_t before = played().size();
    auto s = Gale::audio->newSource("song");
    std::istringstream steps(c.steps);
    for (std::string step; steps >> step;) {
      if (step == "play")
        s->play();
      else if (step == "pause")
        s->pause();
      else if (step == "resume")
        s->resume();
      else if (step == "stop")
        s->stop();
      else if (step == "seek2")
        s->seek(2);
      else if (step == "seek2samples")
        s->seek(2, "samples");
      else if (step.starts_with("wait"))
        wait(std::stoi(step.substr(4)));
      else
        FAIL() << step;
    }
    // One more frame lets the backend record a play made in the last step.
    harness.frames(1);
    EXPECT_EQ(s->_state, c.state) << c.steps;
    std::vector<double> starts;
    std::vector<End> ends;
    for (std::size_t i = before; i < played().size(); ++i) {
      starts.push_back(played()[i].startMs);
      ends.push_back(played()[i].end);
    }
    ASSERT_EQ(starts.size(), c.starts.size()) << c.steps;
    // The 17 ms tolerance covers how far wait can run past its target.
    for (std::size_t i = 0; i < starts.size(); ++i) EXPECT_NEAR(starts[i], c.starts[i], 17) << c.steps;
    EXPECT_EQ(ends, c.ends) << c.steps;
    // Stopping each source keeps it from playing on into the next case's frames.
    s->stop();
  }
}

// setVolumeLimits clamps each limit into [0, 1] but never reorders them. setVolume first raises a
// value below min to min, and caps at max only a value not below min. So with min 0.8 and max 0.2,
// 0.5 gives 0.8 and 0.9 gives 0.2.
TEST_F(SourceTest, VolumeLimitsAreKeptWithin0And1AndMayCross) {
  struct {
    double min, max;
    double keptMin, keptMax;
    std::vector<std::pair<double, double>> volumes;  // asked, kept
  } cases[] = {
      {-1, 2, 0, 1, {{-0.5, 0}, {0.5, 0.5}, {1.5, 1}}},
      {0.2, 0.6, 0.2, 0.6, {{0.1, 0.2}, {0.4, 0.4}, {0.7, 0.6}}},
      {0.8, 0.2, 0.8, 0.2, {{0.5, 0.8}, {0.9, 0.2}, {0.1, 0.8}}},
  };
  for (const auto& c : cases) {
    auto s = Gale::audio->newSource("song");
    // getVolumeLimits returns a shared record. The same pointer comes back each time until
    // setVolumeLimits replaces it with a new one.
    const auto first = s->getVolumeLimits();
    EXPECT_EQ(s->getVolumeLimits(), first);  // the record itself
    s->setVolumeLimits(c.min, c.max);
    EXPECT_NE(s->getVolumeLimits(), first);
    EXPECT_EQ(s->getVolumeLimits()->min, c.keptMin);
    EXPECT_EQ(s->getVolumeLimits()->max, c.keptMax);
    EXPECT_EQ(s->getVolume(), 1);  // new limits leave the volume as it was
    for (const auto& [asked, kept] : c.volumes) {
      s->setVolume(asked);
      EXPECT_EQ(s->getVolume(), kept) << c.min << ".." << c.max << " asked " << asked;
    }
  }
}

// setVolume reaches only the newest playback, so the first keeps 0.4. The second was started at
// 0.4, but its record shows only 0.5, because the change came before any frame recorded it.
TEST_F(SourceTest, SetVolumeReachesTheNewestPlaybackOnly) {
  auto s = Gale::audio->newSource("song");
  s->setVolume(0.4);
  s->play();
  wait(100);
  s->play();
  s->setVolume(0.5);
  wait(100);
  ASSERT_EQ(played().size(), 2u);
  EXPECT_EQ(played()[0].volumes, (std::vector<double>{0.4}));
  EXPECT_EQ(played()[1].volumes, (std::vector<double>{0.5}));  // assigned before it was heard
}

// After a seek to 0.04 s, each pass of the 100 ms click runs 60 ms from 40 ms. Each new pass
// starts exactly when the one before it ended.
TEST_F(SourceTest, ALoopingSourcePlaysAgainFromItsStartPositionUntilStopped) {
  auto s = Gale::audio->newSource("click");
  s->setLooping(true);
  s->seek(0.04);
  s->play();
  wait(330);  // five passes of 60 ms fit
  ASSERT_GE(played().size(), 5u);
  EXPECT_EQ(played()[0].startMs, 40);
  for (std::size_t i = 1; i < played().size(); ++i) {
    EXPECT_EQ(played()[i].startMs, 40) << i;
    EXPECT_EQ(played()[i].at, played()[i - 1].endedAt) << i;
  }
  // After stop, the last playback ends as Stopped, and no new pass starts in the next 500 ms.
  s->stop();
  const std::size_t heard = played().size();
  EXPECT_EQ(played().back().end, End::Stopped);
  wait(500);
  EXPECT_EQ(played().size(), heard);
  EXPECT_TRUE(s->isStopped());
}

TEST_F(SourceTest, APausedLoopingSourceLoopsBackToWhereItWasPaused) {
  auto s = Gale::audio->newSource("click");
  s->setLooping(true);
  s->play();
  wait(50);
  s->pause();
  // _bufferPosition holds the paused place in milliseconds, and every loop after resume restarts
  // there instead of at 0.
  const double pausedAt = s->_bufferPosition;
  EXPECT_NEAR(pausedAt, 50, 17);
  s->resume();
  wait(300);
  ASSERT_GE(played().size(), 4u);
  for (std::size_t i = 1; i < played().size(); ++i) EXPECT_EQ(played()[i].startMs, pausedAt) << i;
}

// Loop restarts follow only the newest playback. The earlier one completes after the stop yet
// starts no new pass, so exactly two playbacks are heard.
TEST_F(SourceTest, ACompletionAfterStopStartsNothing) {
  auto s = Gale::audio->newSource("click");
  s->setLooping(true);
  s->play();
  wait(50);
  s->play();  // a second playback; the first plays on
  // This frame lets the backend record the second playback before it is stopped.
  harness.frames(1);
  s->stop();  // stops the newer one only
  wait(300);
  ASSERT_EQ(played().size(), 2u);
  EXPECT_EQ(played()[0].end, End::Completed);  // the earlier one reached its end after the stop
  EXPECT_EQ(played()[1].end, End::Stopped);
  EXPECT_TRUE(s->isStopped());
}

// A playback that completes without looping leaves the source reading as playing and counted by
// getSourceCount, until stop is called.
TEST_F(SourceTest, ASourceThatPlayedToItsEndStillReadsPlayingAndCounts) {
  auto s = Gale::audio->newSource("click");
  s->play();
  wait(300);
  ASSERT_EQ(played().size(), 1u);
  EXPECT_EQ(played()[0].end, End::Completed);
  EXPECT_FALSE(s->isStopped());
  EXPECT_EQ(Gale::audio->getSourceCount(), 1);
  s->stop();
  EXPECT_EQ(Gale::audio->getSourceCount(), 0);
}

}  // namespace
