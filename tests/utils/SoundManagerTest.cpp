// The sound registry: registration and its failure line, layered playbacks, stop of the newest only,
// volumes, and names registered twice.
#include <gtest/gtest.h>

#include "kit/backend/headless/HeadlessAudio.hpp"
#include "kit/media/Sound.hpp"
#include "kit/media/SoundChannel.hpp"
#include "support/Harness.hpp"
#include "utils/GameFolder.hpp"
#include "utils/SoundManager.hpp"

using kit::backend::HeadlessAudio;
using utils::SoundManager;

namespace {

class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.boot([] {});
  }
  const std::vector<HeadlessAudio::Played>& played() { return HeadlessAudio::installed()->played(); }

  testkit::Harness h;
  // Switches into the game folder with its asset registry, so the sound names resolve as in the
  // shipped game.
  testgame::GameFolder folder;
};

TEST_F(SoundManagerTest, ASoundThatCannotLoadIsReportedAndLeftOut) {
  SoundManager::add("no such sound", "ghost", 0.5);
  // A sound that fails to load registers no name at all.
  EXPECT_TRUE(SoundManager::idname.empty());
  ASSERT_FALSE(h.traceMessages().empty());
  EXPECT_EQ(h.traceMessages().back(), "Sound no such sound wasn`t load :c");
  // Every call with the unknown name does nothing: no playback starts and get answers null.
  SoundManager::play("ghost");
  SoundManager::stop("ghost");
  SoundManager::setVol("ghost", 1);
  EXPECT_EQ(SoundManager::get("ghost"), nullptr);
  h.frames(1);
  EXPECT_TRUE(played().empty());
}

TEST_F(SoundManagerTest, PlayingAgainLayersAndStopReachesOnlyTheNewestPlayback) {
  SoundManager::add("dialog", "click", 0.3);
  // Stopping a sound that has never played must do nothing.
  SoundManager::stop("click");  // never played: nothing to stop
  SoundManager::play("click");
  h.frames(1);
  SoundManager::play("click");
  h.frames(1);
  // The second play starts another playback alongside the first; both begin at the registered 0.3.
  ASSERT_EQ(played().size(), 2u);
  EXPECT_EQ(played()[0].volumes.front(), 0.3);
  EXPECT_EQ(played()[1].volumes.front(), 0.3);
  SoundManager::stop("click");
  h.frames(1);
  // Stop ends only the newest playback; the first runs on.
  EXPECT_EQ(played()[0].end, HeadlessAudio::Played::End::None);
  EXPECT_EQ(played()[1].end, HeadlessAudio::Played::End::Stopped);
  SoundManager::setVol("click", 0.7);
  EXPECT_EQ(SoundManager::volumes[0], 0.7);
  // setVol stores the new volume and reaches only the newest playback, so the first keeps 0.3.
  EXPECT_EQ(played()[0].volumes.back(), 0.3) << "the older playback is out of reach";
}

TEST_F(SoundManagerTest, SetVolReachesAPlaybackUnderWayAndAddWithoutVolumeIsSilent) {
  SoundManager::add("dialog", "click");
  EXPECT_EQ(SoundManager::volumes[0], 0.0);
  SoundManager::play("click");
  h.frames(1);
  SoundManager::setVol("click", 0.8);
  h.frames(1);
  ASSERT_EQ(played().size(), 1u);
  // Each playback's volume history runs from the start value at front to the latest at back.
  EXPECT_EQ(played()[0].volumes.front(), 0.0);
  EXPECT_EQ(played()[0].volumes.back(), 0.8);
}

TEST_F(SoundManagerTest, ANameRegisteredTwiceActsOnBothAndGetAnswersTheFirst) {
  SoundManager::add("dialog", "pair", 0.2);
  SoundManager::add("soundTheme", "pair", 0.5);  // writes its volume to the earlier one too
  // Adding the same name twice gives two entries, and the second add sets the volume of both.
  EXPECT_EQ(SoundManager::volumes, (std::vector<double>{0.5, 0.5}));
  EXPECT_EQ(SoundManager::get("pair"), SoundManager::sounds[0]);
  // No channel exists before the first play.
  EXPECT_TRUE(SoundManager::channels.empty());
  SoundManager::play("pair");
  h.frames(1);
  // Play starts both entries of the name.
  ASSERT_EQ(played().size(), 2u);
  SoundManager::setVol("pair", 0.1);
  h.frames(1);
  EXPECT_EQ(played()[0].volumes.back(), 0.1);
  EXPECT_EQ(played()[1].volumes.back(), 0.1);
  EXPECT_EQ(SoundManager::get("nobody"), nullptr);
}

}  // namespace
