// Quads: the viewport, the reference size made whole, and viewport records as copies.
#include <gtest/gtest.h>

#include <cmath>

#include "gale2d/Gale.hpp"
#include "gale2d/utils/GaleGraphics.hpp"
#include "gale2d/utils/Quad.hpp"
#include "support/Harness.hpp"

using gale2d::utils::Quad;

namespace {

void expectViewport(const Quad& q, double x, double y, int w, int h) {
  const Quad::Viewport v = q.getViewport();
  EXPECT_EQ(v.x, x);
  EXPECT_EQ(v.y, y);
  EXPECT_EQ(v.width, w);
  EXPECT_EQ(v.height, h);
}

TEST(Quad, DefaultsToOnePixelAtTheOriginWithoutAReferenceSize) {
  const Quad q;
  expectViewport(q, 0, 0, 1, 1);
  EXPECT_EQ(q._sx, 0);
  EXPECT_EQ(q._sy, 0);
  EXPECT_EQ(q.type(), "gale2d.utils.Quad");
}

// The table gives what the constructor keeps for each size. Fractions are truncated, so 2.7 keeps
// 2. Values of 0, 0.5, -3 and NaN keep 1. A very large value stops at the int maximum. -1 alone
// keeps 0.
TEST(Quad, ReferenceSizeIsAtLeastOneAndWhole) {
  struct {
    double given;
    int kept;
  } cases[] = {{64, 64}, {32, 32},          {0.5, 1},          {0, 1}, {-3, 1}, {2.7, 2},
               {-1, 0},  {std::nan(""), 1}, {1e12, 2147483647}};
  for (const auto& c : cases) {
    const Quad q(0, 0, 16, 16, c.given, c.given);
    EXPECT_EQ(q._sx, c.kept) << c.given;
    EXPECT_EQ(q._sy, c.kept) << c.given;
  }
}

// The two-argument setViewport resets width and height to 1 rather than keeping 16 x 32. The
// reference size from construction stays as it was, and the half-size fields stay 0 after the
// four-argument call.
TEST(Quad, SetViewportReplacesTheWholeRectangleAndKeepsTheRest) {
  Quad q(1, 2, 16, 32, 64, 32);
  q.setViewport(5, 6);
  expectViewport(q, 5, 6, 1, 1);  // not the earlier 16 x 32
  EXPECT_EQ(q._sx, 64);
  EXPECT_EQ(q._sy, 32);
  q.setViewport(7.5, 8, 9, 10);
  expectViewport(q, 7.5, 8, 9, 10);
  EXPECT_EQ(q._halfWidth, 0);
  EXPECT_EQ(q._halfHeight, 0);
}

// getViewport hands back a value, so editing the copy leaves the quad's own viewport as it was.
TEST(Quad, ViewportRecordsAreCopies) {
  const Quad q(3, 4, 5, 6);
  Quad::Viewport first = q.getViewport();
  first.width = 99;
  EXPECT_EQ(q.getViewport().width, 5);
  EXPECT_EQ(first.width, 99);
}

// The harness must boot with Gale::init before Gale::graphics can be used. newQuad takes x, y,
// width, height, then the two reference sizes, in that order.
TEST(Quad, TheGraphicsModuleMakesQuadsFromAllSixValues) {
  testkit::Harness h;
  h.boot([] { gale2d::Gale::init(); });
  const auto q = gale2d::Gale::graphics->newQuad(16, 32, 8, 4, 64, 48);
  expectViewport(*q, 16, 32, 8, 4);
  EXPECT_EQ(q->_sx, 64);
  EXPECT_EQ(q->_sy, 48);
}

}  // namespace
