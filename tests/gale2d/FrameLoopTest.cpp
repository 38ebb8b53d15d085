// The handler's frame loop: frame time, update before draw, the clear and the colour it re-applies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "gale2d/Gale.hpp"
#include "gale2d/Handler.hpp"
#include "gale2d/utils/GaleGraphics.hpp"
#include "kit/Lib.hpp"
#include "support/Harness.hpp"

using gale2d::Gale;

namespace {

class FrameLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    h.boot([] { Gale::init(); });
  }
  testkit::Harness h;
};

TEST_F(FrameLoop, FirstFrameTimeIsTheWholeClockReadingThenTheGapBetweenFrames) {
  std::vector<double> dts;
  Gale::update = [&](double dt) { dts.push_back(dt); };
  h.input().setClock(1234);
  kit::Lib::step();
  h.input().advanceClock(16);
  kit::Lib::step();
  h.input().advanceClock(0);
  kit::Lib::step();
  ASSERT_EQ(dts.size(), 3u);
  EXPECT_DOUBLE_EQ(dts[0], 1.234);
  EXPECT_DOUBLE_EQ(dts[1], 0.016);
  EXPECT_DOUBLE_EQ(dts[2], 0.0);
}

TEST_F(FrameLoop, FrameTimeStaysRightWhereTheMillisecondCountPassesTheSignedAndTheUnsignedLimit) {
  struct Case {
    std::uint32_t first;
    double firstDt;
  };
  // Past 2^31 ms (24.8 days) the count read as a signed number turns negative; at 2^32 it starts over.
  for (const Case c : {Case{0x7FFFFFF0u, 2147483.632}, Case{0xFFFFFFF0u, 4294967.280}}) {
    SCOPED_TRACE(c.first);
    std::vector<double> dts;
    Gale::update = [&](double dt) { dts.push_back(dt); };
    // The timer is set back to 0 so that each case's first frame measures from zero, as right
    // after boot.
    Gale::handler->_timer = 0;
    h.input().setClock(c.first);
    kit::Lib::step();
    h.input().advanceClock(32);
    kit::Lib::step();
    ASSERT_EQ(dts.size(), 2u);
    EXPECT_DOUBLE_EQ(dts[0], c.firstDt);
    EXPECT_DOUBLE_EQ(dts[1], 0.032);
  }
}

TEST_F(FrameLoop, FrameTimeIsKeptWithoutAnUpdateCallback) {
  h.input().setClock(500);
  kit::Lib::step();
  h.input().advanceClock(20);
  kit::Lib::step();
  // dt is kept on the handler whether or not an update callback is set.
  EXPECT_DOUBLE_EQ(Gale::handler->dt, 0.020);
}

// h.frames(3) runs three steps, and each step calls update and then draw.
TEST_F(FrameLoop, UpdateRunsBeforeDrawEachFrame) {
  std::string calls;
  Gale::update = [&](double) { calls += "u"; };
  Gale::draw = [&] { calls += "d"; };
  h.frames(3);
  EXPECT_EQ(calls, "ududud");
}

// With no draw callback there is no clear. The filled square keeps its colour, and pixels outside
// it stay 0.
TEST_F(FrameLoop, WithoutDrawTheCanvasKeepsItsPixels) {
  Gale::handler->canvas->fillRect({0, 0, 10, 10}, 0xFF123456);
  h.frames(2);
  EXPECT_EQ(h.canvasPixel(5, 5), 0xFF123456u);
  EXPECT_EQ(h.canvasPixel(50, 50), 0u);
}

TEST_F(FrameLoop, DrawClearsToTheBackgroundMadeOpaque) {
  // The background's alpha of 0 is raised to opaque. Blue 255 paints as 0xFF0000FF on the canvas
  // corners and at the screen centre.
  Gale::graphics->setBackgroundColor(0, 0, 255, 0);
  Gale::draw = [] {};
  h.frames(1);
  EXPECT_EQ(h.canvasPixel(0, 0), 0xFF0000FFu);
  EXPECT_EQ(h.canvasPixel(799, 479), 0xFF0000FFu);
  EXPECT_EQ(h.screenPixel(400, 240), 0xFF0000FFu);
}

TEST_F(FrameLoop, DrawingColourIsReappliedClampedAsANewRecordEachFrame) {
  // The red of 300 is clamped to 255 when the colour is re-applied, and an alpha of 51 becomes the
  // multiplier 51/255 = 0.2. The handler then holds a new record.
  Gale::handler->color->r = 300;  // changed in place, as a caller holding the record may do
  Gale::handler->color->a = 51;
  const auto before = Gale::handler->color;
  Gale::draw = [] {};
  h.frames(1);
  EXPECT_NE(Gale::handler->color, before);
  EXPECT_EQ(Gale::handler->color->r, 255);
  EXPECT_DOUBLE_EQ(Gale::graphics->_colorTransform.alphaMultiplier, 0.2);
}

TEST(Packing, ColourAndSignHelpers) {
  testkit::Harness h;
  h.boot([] { Gale::init(); });
  const auto& hd = *Gale::handler;
  // rgb clamps each component: 256 becomes 255, −1 becomes 0, and 511 becomes 255, which packs to
  // 0x00FFFF. rgba puts the alpha in the top byte, so 128 becomes 0x80.
  EXPECT_EQ(hd.rgb(256, -1, 511), 0x00FFFF);
  EXPECT_EQ(std::uint32_t(hd.rgba(255, 0, 0, 128)), 0x80FF0000u);
  struct {
    double x;
    int sign;
  } signs[] = {{-0.5, -1}, {0, 0}, {3, 1}, {std::nan(""), 1}};
  for (const auto& s : signs) EXPECT_EQ(hd.sign(s.x), s.sign) << s.x;
  Gale::handler->color = std::make_shared<gale2d::Color>(gale2d::Color{255, 128, 0, 10});
  // Alpha is left out of the packing, so (255,128,0) packs to 0xFF8000. The fractions 1.9 and 2.5
  // drop to 1 and 2, so the background packs to 0x010203.
  EXPECT_EQ(hd.get_intColor(), 0xFF8000);
  Gale::handler->bgColor = std::make_shared<gale2d::Color>(gale2d::Color{1.9, 2.5, 3, 0});
  EXPECT_EQ(hd.get_intBgColor(), 0x010203);
}

TEST(Packing, ComponentsOutOfRangeOrNotANumberPackAsTheLimitedColour) {
  testkit::Harness h;
  h.boot([] { Gale::init(); });
  auto& hd = *Gale::handler;
  const double nan = std::nan("");
  struct Case {
    gale2d::Color color;
    std::int32_t packed;
  };
  // Records changed in place can hold anything; packing limits each component to 0..255, NaN to 0.
  for (const Case& c : {Case{{nan, 255, 0, 255}, 0x00FF00}, Case{{300, -5, 1e10, 255}, 0xFF00FF},
                        Case{{-1e12, 127.9, 255.5, 255}, 0x007FFF}, Case{{nan, nan, nan, nan}, 0}}) {
    hd.color = std::make_shared<gale2d::Color>(c.color);
    hd.bgColor = std::make_shared<gale2d::Color>(c.color);
    EXPECT_EQ(hd.get_intColor(), c.packed) << c.color.r << " " << c.color.g << " " << c.color.b;
    EXPECT_EQ(hd.get_intBgColor(), c.packed) << c.color.r << " " << c.color.g << " " << c.color.b;
  }

  // And through painting: a NaN drawing colour and a NaN background paint as if the component were 0.
  Gale::graphics->setBackgroundColor(nan, 0, 255);
  Gale::draw = [nan] {
    Gale::graphics->setColor(nan, 255, 0);
    Gale::graphics->rectangle("fill", 10, 10, 20, 20);
  };
  h.frames(1);
  EXPECT_EQ(h.canvasPixel(15, 15), 0xFF00FF00u);
  EXPECT_EQ(h.canvasPixel(50, 50), 0xFF0000FFu);
}

}  // namespace
