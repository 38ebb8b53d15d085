// The button: its strict area in window pixels, the left button only, and drawing only once turned on.
#include <gtest/gtest.h>

#include "gale2d/Gale.hpp"
#include "gale2d/utils/Image.hpp"
#include "gale2d/utils/Quad.hpp"
#include "support/Harness.hpp"
#include "utils/Button.hpp"
#include "utils/RecordingGraphics.hpp"

using gale2d::Gale;

namespace {

class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.boot([] { Gale::init(); });
  }
  // Whether a press there runs the action.
  static bool acts(utils::Button& button, double x, double y, const std::string& name = "l") {
    // A fresh counter and action on every call keep presses from earlier calls out of the answer;
    // exactly one run counts as acting.
    int runs = 0;
    button.act = [&] { ++runs; };
    button.mouse(x, y, name);
    return runs == 1;
  }
  testkit::Harness h;
};

TEST_F(ButtonTest, PressesActOnlyStrictlyInsideTheScaledArea) {
  utils::Button button(nullptr, 10, 20, 30, 40, 2, 3);  // window area (20, 60) to (80, 180)
  struct Case {
    double x, y;
    bool inside;
  };
  // Each case probes one pixel inside, on, or outside an edge: x 20 and 80 and y 60 and 180 lie on
  // the border and are refused, while 21, 79, 61 and 179 are taken.
  const std::vector<Case> cases = {
      {21, 61, true},  {79, 179, true},  {50, 100, true},  {20, 100, false}, {80, 100, false},
      {50, 60, false}, {50, 180, false}, {19, 100, false}, {50, 181, false},
  };
  for (const auto& c : cases) EXPECT_EQ(acts(button, c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST_F(ButtonTest, AWholeWindowButtonTakesEveryInnerPoint) {
  // Scaled by 4, the area is 0 to 800 by 0 to 480, the whole window, yet its borders still refuse
  // a press, so 0.5 acts and 0 does not.
  utils::Button button(nullptr, 0, 0, 200, 120, 4, 4);
  for (double x : {0.5, 1.0, 400.0, 799.0, 799.5}) {
    for (double y : {0.5, 1.0, 240.0, 479.0}) EXPECT_TRUE(acts(button, x, y)) << x << "," << y;
  }
  EXPECT_FALSE(acts(button, 0, 240));
  EXPECT_FALSE(acts(button, 800, 240));
  EXPECT_FALSE(acts(button, 400, 480));
}

TEST_F(ButtonTest, OnlyTheLeftButtonActs) {
  utils::Button button(nullptr, 0, 0, 10, 10);
  // Only the exact name "l" acts: the capital "L", the empty name and the wheel names are all
  // refused.
  for (const char* name : {"r", "m", "wu", "wd", "L", ""}) EXPECT_FALSE(acts(button, 5, 5, name)) << name;
  EXPECT_TRUE(acts(button, 5, 5, "l"));
  button.act = nullptr;
  button.mouse(5, 5, "l");  // no action set: nothing happens
}

TEST_F(ButtonTest, MadeWithItsQuadAndDrawsNothingUntilTurnedOn) {
  auto rec = testgame::RecordingGraphics::install();
  auto sprite = std::make_shared<gale2d::utils::Image>();
  utils::Button plain(nullptr, 3, 4, 5, 6, 2, 3);
  utils::Button pictured(sprite, 3, 4, 5, 6, 2, 3);
  // The quad keeps the unscaled position and size, with the scales held beside them.
  ASSERT_NE(plain.button_quad, nullptr);
  EXPECT_EQ(plain.button_quad->_x, 3);
  EXPECT_EQ(plain.button_quad->_width, 5);
  EXPECT_EQ(plain.button_quad->_sx, 2);
  EXPECT_EQ(plain.button_quad->_sy, 3);
  plain.draw();
  pictured.draw();
  EXPECT_TRUE(rec->draws.empty());
  EXPECT_TRUE(rec->rects.empty());

  plain.setDraw(true, "fill");
  plain.draw();
  plain.setDraw();  // the flag alone resets the mode to "line"
  plain.draw();
  ASSERT_EQ(rec->rects.size(), 2u);
  EXPECT_EQ(rec->rects[0].mode, "fill");
  EXPECT_EQ(rec->rects[1].mode, "line");
  // The rectangle uses the button's own scales, not the art scale: 3·2, 4·3, 5·2 and 6·3 give 6,
  // 12, 10 and 18.
  EXPECT_EQ(std::vector<double>({rec->rects[1].x, rec->rects[1].y, rec->rects[1].w, rec->rects[1].h}),
            std::vector<double>({6, 12, 10, 18}));

  pictured.setDraw();
  pictured.draw();
  ASSERT_EQ(rec->draws.size(), 1u);
  const auto& d = rec->draws[0];
  EXPECT_EQ(d.what, sprite);
  EXPECT_EQ(std::vector<double>({d.x, d.y, d.r, d.sx, d.sy, d.ox, d.oy}),
            std::vector<double>({6, 12, 0, 2, 3, 0, 0}));
  // The picture is drawn whole, without the button's quad.
  EXPECT_EQ(d.quad, nullptr);

  pictured.setDraw(false);
  pictured.draw();
  EXPECT_EQ(rec->draws.size(), 1u);
}

}  // namespace
