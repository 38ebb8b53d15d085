// The menu room: an invisible button over the window whose inside, not its edges, opens the duel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gale2d/utils/GaleGraphics.hpp"
#include "rooms/Menu.hpp"
#include "rooms/StoryRoomFixture.hpp"
#include "utils/Button.hpp"

namespace {

using rooms::Rooms;

// Puts the manager in the menu room before each test, then sends presses through the manager and
// reads which rooms it asks for. One test checks which points and buttons open the duel, and the
// other checks that drawing the menu leaves the canvas black.
class MenuRoom : public storytest::StoryRoomTest {
 protected:
  void SetUp() override {
    StoryRoomTest::SetUp();
    manager->changeRoom("menu");
  }
};

TEST_F(MenuRoom, LeftClicksStrictlyInsideTheWindowAskForTheDuel) {
  struct Case {
    double x, y;
    std::string button;
    bool asks;
  };
  // Only a left click with 0 < x < 800 and 0 < y < 480 asks for the game room. Points on the edges
  // 0, 800 and 480, a point outside the window, and the wheel buttons wu and wd ask for nothing.
  const std::vector<Case> cases = {
      {799, 479, "l", true},   {1, 1, "l", true},       {400, 240, "l", true},  {0, 240, "l", false},
      {400, 0, "l", false},    {0, 0, "l", false},      {800, 240, "l", false}, {400, 480, "l", false},
      {400, 240, "wu", false}, {400, 240, "wd", false}, {-5, 240, "l", false},
  };
  for (const Case& c : cases) {
    // The log is cleared for each case, so every expectation sees the requests of one press only.
    manager->asked.clear();
    manager->mouse(c.x, c.y, c.button);
    EXPECT_EQ(manager->asked, c.asks ? std::vector<std::string>{"game"} : std::vector<std::string>{})
        << c.button << " at " << c.x << ", " << c.y;
  }
}

TEST_F(MenuRoom, DrawsNothing) {
  auto menu = room<rooms::Menu>(Rooms::menu);
  EXPECT_FALSE(menu->start->isDraw);
  // After clearing, the frame is drawn and the canvas is sampled on a 40-pixel grid, where every
  // sample must be opaque black, 0xFF000000.
  gale2d::Gale::graphics->clear();
  manager->draw();
  for (int y = 0; y < 480; y += 40)
    for (int x = 0; x < 800; x += 40) ASSERT_EQ(h.canvasPixel(x, y), 0xFF000000u) << x << ", " << y;
}

}  // namespace
