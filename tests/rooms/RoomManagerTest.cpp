// The room manager: building the rooms, dispatch to the current room only, the fade through black and
// the switch at full cover, retargeting, unknown names, the duel's reset at every switch, the cover.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <vector>

#include "Main.hpp"
#include "gale2d/utils/GaleGraphics.hpp"
#include "kit/backend/headless/HeadlessAudio.hpp"
#include "rooms/GameWorld.hpp"
#include "rooms/Level.hpp"
#include "rooms/RoomManager.hpp"
#include "rooms/level/Card.hpp"
#include "support/Harness.hpp"
#include "utils/SoundManager.hpp"
#include "utils/Timer.hpp"

using rooms::Rooms;

namespace {

// Opaque white and opaque black in ARGB, with the alpha byte highest; screen pixels read back by
// the harness are compared against these.
constexpr std::uint32_t white = 0xFFFFFFFF;
constexpr std::uint32_t black = 0xFF000000;

// Takes bits 16 to 23 of an ARGB pixel: 255 for white, 0 for black. The cover test uses it to
// measure how much of a white room shows through the black cover.
std::uint32_t red(std::uint32_t argb) { return (argb >> 16) & 0xFF; }

class RoomManagerTest : public ::testing::Test {
 protected:
  testgame::RecordingManager& m() { return *world.manager; }
  testgame::ProbeRoom& probe(Rooms value) { return m().probe(value); }

  // Runs frames until the fade is over (or a limit), noting every room that became current.
  std::vector<Rooms> runFade(int limit = 400) {
    std::vector<Rooms> seen{m().level};
    // An alarm of -1 means no fade is counting. The limit stops a fade that never ends from
    // hanging the test.
    for (int f = 0; f < limit && m().alarm->alarm != -1; ++f) {
      h.frames(1);
      if (m().level != seen.back()) seen.push_back(m().level);
    }
    return seen;
  }
  // Returns the addresses of the game room's cards, not their contents, so that a later comparison
  // can tell whether fresh card objects were dealt.
  std::vector<const rooms::level::Card*> hand() {
    std::vector<const rooms::level::Card*> out;
    for (const auto& card : m().game->cards) out.push_back(card.get());
    return out;
  }

  testkit::Harness h;
  testgame::GameWorld world{h};
};

// The expected log is built from the name list below: each room logs "new", and each room except
// game also logs "load".
TEST_F(RoomManagerTest, LoadBuildsAndLoadsEveryRoomInOrderAndStartsOnTheLogo) {
  // The credits come before the ending here, unlike in the enumeration.
  std::istringstream order(
      "menu game begin begin1 registration battle1 battle1_final battle2 battle2_final battle3 battle3_final "
      "battle4 battle4_final battle5 battle5_final battle6 battle6_final battle7 battle7_final logo mylogo "
      "credits end");
  std::vector<std::string> expected;
  for (std::string name; order >> name;) {
    expected.push_back("new " + name);
    // The game room is built but logs no load of its own here.
    if (name != "game") expected.push_back("load " + name);
  }
  EXPECT_EQ(m().log, expected);
  EXPECT_EQ(m().level, Rooms::logo);
  // The 23 rooms are the five named first, fourteen battle rooms, and logo, mylogo, credits and
  // end.
  EXPECT_EQ(m().roomMap.size(), 23u);
  EXPECT_EQ(m().room(Rooms::game), m().game);
  EXPECT_EQ(m().alarm->alarm, -1);
  EXPECT_EQ(m().delay, 2);
  EXPECT_TRUE(m().tilesBeforeRooms);
  EXPECT_NE(gale2d::Gale::graphics->getFont(), nullptr);
  EXPECT_EQ(utils::SoundManager::idname, (std::vector<std::string>{"dialog", "soundTheme"}));
  EXPECT_EQ(utils::SoundManager::volumes, (std::vector<double>{0.3, 0.3}));
}

TEST_F(RoomManagerTest, TheThemePlaysAgainEachTimeAPlaybackEnds) {
  using Played = kit::backend::HeadlessAudio::Played;
  const auto themes = [] {
    std::vector<Played> out;
    for (const auto& p : kit::backend::HeadlessAudio::installed()->played()) {
      if (p.path.find("theme") != std::string::npos) out.push_back(p);
    }
    return out;
  };
  h.frames(1);
  ASSERT_EQ(themes().size(), 1u);
  EXPECT_EQ(themes()[0].volumes.front(), 0.3);
  // Waits up to 200 seconds at 60 frames a second, stopping as soon as three theme playbacks are
  // recorded.
  for (int f = 0; f < 60 * 200 && themes().size() < 3; ++f) h.frames(1);
  const auto played = themes();
  ASSERT_EQ(played.size(), 3u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(played[i].end, Played::End::Completed);
    EXPECT_GE(played[i + 1].at, played[i].endedAt);
    // Each restart must come at or after the previous playback's end and at most 17 later, so
    // there is no gap between playbacks.
    EXPECT_LE(played[i + 1].at, played[i].endedAt + 17);
    EXPECT_EQ(played[i + 1].volumes.front(), 0.3);
  }
}

// The click and the key press are queued before any frame runs, so they can reach only the room
// current at start, the logo.
TEST_F(RoomManagerTest, OnlyTheCurrentRoomGetsFramesAndInput) {
  h.input().click(30, 40);
  h.input().keyDown(65);
  h.frames(3);
  EXPECT_EQ(probe(Rooms::logo).updates, 3);
  EXPECT_EQ(probe(Rooms::logo).draws, 3);
  ASSERT_EQ(probe(Rooms::logo).presses.size(), 1u);
  EXPECT_EQ(probe(Rooms::logo).presses[0].x, 30);
  EXPECT_EQ(probe(Rooms::logo).presses[0].button, "l");
  EXPECT_EQ(probe(Rooms::logo).keys, std::vector<std::string>{"a"});
  // For every other room, the sum of updates, draws, presses and keys must be zero.
  for (auto& [value, room] : m().probes) {
    if (value == Rooms::logo) continue;
    EXPECT_EQ(room->updates + room->draws + int(room->presses.size()) + int(room->keys.size()), 0)
        << rooms::roomName(value);
  }
}

TEST_F(RoomManagerTest, FadeFromClearTakes102StepsAndSwitchesAtFullCoverDrawingTheNewRoom) {
  probe(Rooms::logo).paint = white;
  probe(Rooms::begin).paint = white;
  m().setRoom("begin");
  int switchFrame = 0, endFrame = 0, beginDrawsAtSwitch = -1;
  double alphaBeforeSwitch = 0;
  std::uint32_t screenAtSwitch = 0, screenEarly = 0;
  // Stops at the first frame where the alarm is back to -1. The 260-frame cap leaves room beyond
  // the expected 204.
  for (int f = 1; f <= 260 && !endFrame; ++f) {
    const double before = m().alpha;
    h.frames(1);
    if (f == 99) screenEarly = h.screenPixel(400, 240);
    if (!switchFrame && m().level == Rooms::begin) {
      switchFrame = f;
      alphaBeforeSwitch = before;
      screenAtSwitch = h.screenPixel(400, 240);
      beginDrawsAtSwitch = probe(Rooms::begin).draws;
    }
    if (m().alarm->alarm == -1) endFrame = f;
  }
  EXPECT_EQ(switchFrame, 102);
  EXPECT_EQ(endFrame, 204);
  // `before` is the cover read just before the switching frame, so the switch happens only once
  // the cover has reached full.
  EXPECT_GE(alphaBeforeSwitch, 1.0);
  EXPECT_EQ(screenAtSwitch, black);
  EXPECT_NE(screenEarly, black);  // 0.98 lets the room show through a little
  // The new room is drawn in the very frame it becomes current, yet the screen is still fully
  // black over it.
  EXPECT_EQ(beginDrawsAtSwitch, 1);
  EXPECT_LE(m().alpha, 0.0);
  EXPECT_EQ(h.screenPixel(400, 240), white);
}

TEST_F(RoomManagerTest, ASecondSetRoomWhileDarkeningRetargetsAndRestartsTheCount) {
  m().setRoom("begin");
  // With a step every two frames, 21 frames leave the next step one frame away.
  h.frames(21);  // ten steps done, the next one due in a frame
  const double alpha = m().alpha;
  m().setRoom("menu");
  // A retarget resets the alarm to the full delay of 2, so the step that was one frame away is put
  // off.
  EXPECT_EQ(m().alarm->alarm, 2);
  h.frames(1);
  // One frame after the retarget no step has been taken, so the cover is unchanged.
  EXPECT_EQ(m().alpha, alpha);
  EXPECT_EQ(runFade(), (std::vector<Rooms>{Rooms::logo, Rooms::menu}));
  // The begin room is never drawn, because the fade switches straight to menu.
  EXPECT_EQ(probe(Rooms::begin).draws, 0);
}

TEST_F(RoomManagerTest, SetRoomWhileClearingDarkensAgainFromThePresentCoverAndSwitchesAgain) {
  m().setRoom("begin");
  // At 120 frames the switch (frame 102) is past and the cover is clearing, so it is below 1.
  h.frames(120);
  ASSERT_EQ(m().level, Rooms::begin);
  const double alpha = m().alpha;
  ASSERT_LT(alpha, 1.0);
  m().setRoom("menu");
  EXPECT_EQ(m().alpha, alpha);
  EXPECT_EQ(runFade(), (std::vector<Rooms>{Rooms::begin, Rooms::menu}));
}

TEST_F(RoomManagerTest, EverySwitchResetsTheDuelWhateverTheTarget) {
  struct Case {
    const char* name;
    Rooms start;
    Rooms end;
  };
  const std::vector<Case> cases = {
      {"menu", Rooms::logo, Rooms::menu},          // neither enters nor leaves the duel
      {"logo", Rooms::logo, Rooms::logo},          // the room already current
      {"no such room", Rooms::logo, Rooms::logo},  // fades out and in on the same room
      {"game", Rooms::credits, Rooms::game},       // enters the duel
      {"battle2", Rooms::game, Rooms::battle2},    // leaves it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Setting the level and the cover directly places the manager on a clear room without running
    // a fade.
    m().level = c.start;
    m().alpha = 0;
    const auto before = hand();
    m().setRoom(c.name);
    int frames = 0;
    while (m().alarm->alarm != -1 && frames < 400) {
      h.frames(1);
      ++frames;
    }
    // Every case, including the room already current and an unknown name, takes the same 204
    // frames.
    EXPECT_EQ(frames, 204);
    EXPECT_EQ(m().level, c.end);
    const auto after = hand();
    ASSERT_EQ(after.size(), 5u);
    // Different addresses show that all five hand cards were replaced by new objects.
    for (std::size_t i = 0; i < 5; ++i) EXPECT_NE(after[i], before[i]) << "hand card " << i;
  }
}

TEST_F(RoomManagerTest, AnUnknownNameReachesNoOtherRoom) {
  m().setRoom("nowhere");
  runFade();
  EXPECT_EQ(m().level, Rooms::logo);
  for (auto& [value, room] : m().probes) {
    if (value != Rooms::logo) {
      EXPECT_EQ(room->updates + room->draws, 0) << rooms::roomName(value);
    }
  }
}

TEST_F(RoomManagerTest, InputDuringTheFadeGoesToTheOldRoomThenTheNewOne) {
  m().setRoom("begin");
  // After 50 frames the logo is still current, so this click goes to it; the switch comes at frame
  // 102.
  h.frames(50);
  h.input().click(5, 6);
  h.frames(60);
  ASSERT_EQ(m().level, Rooms::begin);
  h.input().click(7, 8);
  h.frames(1);
  EXPECT_EQ(probe(Rooms::logo).presses.size(), 1u);
  ASSERT_EQ(probe(Rooms::begin).presses.size(), 1u);
  EXPECT_EQ(probe(Rooms::begin).presses[0].x, 7);
}

TEST_F(RoomManagerTest, TheCoverIsPaintedOverTheRoomEveryFrameAlsoWhenClear) {
  probe(Rooms::logo).paint = white;
  struct Case {
    double alpha;
    std::uint32_t lo, hi;  // the red channel of the screen
  };
  // A cover of 0 leaves white, 0.5 leaves about half red, and 1 or more leaves black; a value
  // above 1 gives no more than full black.
  for (const Case& c : {Case{0, 255, 255}, Case{0.5, 126, 129}, Case{1, 0, 0}, Case{1.02, 0, 0}}) {
    SCOPED_TRACE(c.alpha);
    m().alpha = c.alpha;
    for (int f = 0; f < 3; ++f) {
      h.frames(1);
      EXPECT_FALSE(Main::s->graphics->empty());
      // The bottom-right pixel of the 800 by 480 stage shows that the cover spans the whole
      // screen.
      const auto r = red(h.screenPixel(799, 479));
      EXPECT_GE(r, c.lo);
      EXPECT_LE(r, c.hi);
    }
  }
}

}  // namespace
