// Cutting geometry to a box: inside the box, what is covered and what is stroked stays the same.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "kit/display/CairoHandles.hpp"
#include "kit/display/ClipGeometry.hpp"

namespace {

namespace clip = kit::display::clip;
using clip::Box;
using clip::Point;

// How often the closed outline winds round p.
int winding(const std::vector<Point>& poly, const Point& p) {
  // Counts crossings of a horizontal ray from p: side is the cross product of edge a→b with a→p,
  // positive when p lies left of the edge; upward edges with p on their left add one, downward
  // edges with p on their right take one away, and the half-open tests on y count a vertex at p's
  // height once.
  int w = 0;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const Point& a = poly[i];
    const Point& b = poly[(i + 1) % poly.size()];
    const double side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
    if (a.y <= p.y && b.y > p.y && side > 0) ++w;
    if (a.y > p.y && b.y <= p.y && side < 0) --w;
  }
  return w;
}

// Points spread over the box, off any round coordinate an edge could fall on.
std::vector<Point> samples(const Box& box) {
  // A 40 × 40 grid of 1600 points; the odd fractions put kBox's first point at 1.28425, 0.70785,
  // off any whole coordinate.
  std::vector<Point> out;
  for (int j = 0; j < 40; ++j)
    for (int i = 0; i < 40; ++i)
      out.push_back(
          {box.x0 + (box.x1 - box.x0) * (i + 0.5137) / 40, box.y0 + (box.y1 - box.y0) * (j + 0.4719) / 40});
  return out;
}

const Box kBox{0, 0, 100, 60};

TEST(ClipGeometry, ACutOutlineWindsRoundEveryPointOfTheBoxAsTheWholeOneDoes) {
  // Coordinates of 3e7 lie far outside the 100 × 60 box, so edges cross it at extreme lengths and
  // slopes.
  const double far = 3e7;
  struct Case {
    const char* name;
    std::vector<Point> outline;
  } cases[] = {
      {"inside", {{10, 10}, {90, 10}, {50, 50}}},
      {"corner far out", {{10, 10}, {far, 10}, {10, far}}},
      {"all round", {{-far, -far}, {far, -far}, {far, far}, {-far, far}}},
      {"star through the box", {{50, -far}, {far, far}, {-far, 0}, {far, 0}, {-far, far}}},
      {"twice round",
       {{-far, 30}, {50, -far}, {far, 30}, {50, far}, {-far, 31}, {50, -far}, {far, 31}, {50, far}}},
      {"outside", {{200, 200}, {300, 200}, {300, 300}}},
  };
  for (const auto& c : cases) {
    const auto cut = clip::polygon(c.outline, kBox);
    for (const Point& p : cut) EXPECT_TRUE(kBox.holds(p)) << c.name << ": " << p.x << "," << p.y;
    // At all 1600 samples the cut must wind as often as the whole outline, so the star and the
    // twice-round outline keep their inner windings of more than one.
    for (const Point& p : samples(kBox)) EXPECT_EQ(winding(cut, p), winding(c.outline, p)) << c.name;
  }
  EXPECT_EQ(clip::polygon(cases[0].outline, kBox), cases[0].outline) << "an outline inside is kept as it is";
}

TEST(ClipGeometry, ACutLineKeepsItsPointsInsideAndRunsOnlyInsideTheBox) {
  const std::vector<Point> line = {{-5e7, 30}, {20, 30}, {40, 50}, {1e8, 50}, {60, 20}, {70, 20}};
  // From (1e8, 50) back to (60, 20) the line reaches x = 100 at y = 20 + 30 × 40 / (1e8 − 60),
  // just above 20, which is the fifth expected point.
  const auto cut = clip::polyline(line, kBox);
  for (const Point& p : cut) EXPECT_TRUE(kBox.holds(p)) << p.x << "," << p.y;
  // The line enters on the left side, keeps its inner points in order, and leaves and comes back on the
  // right side, that stretch replaced by a run along it.
  const std::vector<Point> expected = {
      {0, 30}, {20, 30}, {40, 50}, {100, 50}, {100, 20 + 30 * (40 / (1e8 - 60))}, {60, 20}, {70, 20}};
  ASSERT_EQ(cut.size(), expected.size());
  for (std::size_t i = 0; i < cut.size(); ++i) {
    EXPECT_NEAR(cut[i].x, expected[i].x, 1e-6) << i;
    EXPECT_NEAR(cut[i].y, expected[i].y, 1e-6) << i;
  }
  // A line lying wholly outside the box gives no points at all.
  EXPECT_TRUE(clip::polyline({{1e9, 1e9}, {2e9, 1e9}}, kBox).empty());
}

TEST(ClipGeometry, TheCutDiscCoversThePointsOfTheBoxInsideTheCircleAndTheArcsLieOnIt) {
  struct Case {
    const char* name;
    double cx, cy, r;
    std::size_t arcs;
  } cases[] = {
      {"through all four sides", 50, 30, 55, 4},
      {"over one corner", 0, 0, 50, 1},
      {"far and huge, across the middle", 50 + 3e7, 30, 3e7, 1},
      {"round the whole box", 50, 30, 1e9, 0},
      {"beside the box", 300, 30, 100, 0},
      {"inside the box", 50, 30, 20, 1},
  };
  // The arc counts follow from the circles: radius 55 about the centre passes all four sides, the
  // 3e7 circle meets the box only near x = 50, the 1e9 circle encloses it, and the one at x = 300
  // stops at x = 200.
  const double tolerance = 0.01;
  for (const auto& c : cases) {
    const auto disc = clip::disc(c.cx, c.cy, c.r, kBox, tolerance);
    for (const Point& p : samples(kBox)) {
      const double off = std::hypot(p.x - c.cx, p.y - c.cy) - c.r;
      if (std::abs(off) < 2 * tolerance) continue;  // where flattening may decide either way
      EXPECT_EQ(winding(disc, p) != 0, off < 0) << c.name << " at " << p.x << "," << p.y;
    }
    const auto arcs = clip::arcs(c.cx, c.cy, c.r, kBox, tolerance);
    EXPECT_EQ(arcs.size(), c.arcs) << c.name;
    for (const auto& arc : arcs)
      for (const Point& p : arc) {
        // Arc points lie on the circle itself, to a tolerance relative to the radius, and inside
        // the box widened by 1e-6 for rounding at the arcs' ends.
        EXPECT_NEAR(std::hypot(p.x - c.cx, p.y - c.cy), c.r, 1e-9 * c.r) << c.name;
        EXPECT_TRUE(Box({-1e-6, -1e-6, 100 + 1e-6, 60 + 1e-6}).holds(p))
            << c.name << ": " << p.x << "," << p.y;
      }
  }
}

TEST(ClipGeometry, TheReachIsWhatTheTargetShowsWidenedByTheMarginInDevicePixels) {
  kit::display::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 50));
  kit::display::ContextPtr cr(cairo_create(surface.get()));
  // User space maps to device space as x → 10 + 2x and y → 20 + 4y; the 100 × 50 surface widened
  // by 30 runs from −30 to 130 and from −30 to 80, which maps back to x from −20 to 60 and y from
  // −12.5 to 15.
  cairo_translate(cr.get(), 10, 20);
  cairo_scale(cr.get(), 2, 4);
  const Box box = clip::reach(cr.get(), 30);
  EXPECT_DOUBLE_EQ(box.x0, (-30 - 10) / 2.0);
  EXPECT_DOUBLE_EQ(box.x1, (130 - 10) / 2.0);
  EXPECT_DOUBLE_EQ(box.y0, (-30 - 20) / 4.0);
  EXPECT_DOUBLE_EQ(box.y1, (80 - 20) / 4.0);
  // With scales 2 and 4, the device scale reported is 4.
  EXPECT_DOUBLE_EQ(clip::deviceScale(cr.get()), 4);
}

}  // namespace
