// The math module: its generator, the convexity test, fixed answers and the factories.
#include <gtest/gtest.h>

#include <cmath>

#include "gale2d/Gale.hpp"
#include "gale2d/utils/GaleMath.hpp"
#include "kit/Random.hpp"
#include "support/Harness.hpp"

using gale2d::utils::GaleMath;
using gale2d::utils::Point;
using gale2d::utils::PointList;

namespace {

// Each point is copied into its own shared pointer, the form that PointList holds.
PointList polygon(std::initializer_list<Point> points) {
  PointList list;
  for (const Point& p : points) list.push_back(std::make_shared<Point>(p));
  return list;
}

TEST(Math, Convexity) {
  // A repeated corner still counts as convex, while three points on a line and lists of fewer than
  // three points do not.
  struct {
    const char* name;
    PointList points;
    bool convex;
  } cases[] = {
      {"triangle", polygon({{0, 0}, {1, 0}, {0, 1}}), true},
      {"triangle turned the other way", polygon({{0, 0}, {0, 1}, {1, 0}}), true},
      {"square", polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), true},
      {"square with a repeated corner", polygon({{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}), true},
      {"arrow", polygon({{0, 0}, {2, 1}, {0, 2}, {1, 1}}), false},
      {"three points on a line", polygon({{0, 0}, {1, 1}, {2, 2}}), false},
      {"two points", polygon({{0, 0}, {1, 0}}), false},
      {"no points", polygon({}), false},
  };
  GaleMath math;
  for (const auto& c : cases) EXPECT_EQ(math.isConvex(c.points), c.convex) << c.name;
}

TEST(Math, SeedingDrivesTheModulesGenerator) {
  testkit::Harness h;
  GaleMath math;
  math.setRandomSeed(1);
  // After seeding with 1, one draw moves the stored seed to 16807, and the draw equals that seed
  // divided by 2147483646; getRandomSeed reads the generator's current state, not the seed first
  // set.
  EXPECT_DOUBLE_EQ(math.random(), 16807.0 / 2147483646.0);
  EXPECT_EQ(math.getRandomSeed(), 16807);
  EXPECT_EQ(math.rng->getSeed(), 16807);
  const double r = math.random(10, 20);
  EXPECT_GE(r, 10);
  EXPECT_LT(r, 20);
  // 2147483646 is the top of the allowed seed range.
  math.setRandomSeed(2147483646);
  EXPECT_EQ(math.getRandomSeed(), 2147483646);
  // Valid seeds raise no report.
  EXPECT_TRUE(h.traces().empty());
}

TEST(Math, OutOfRangeSeedsAreReportedAndChangeNothing) {
  testkit::Harness h;
  std::vector<std::string> reported;
  gale2d::Gale::errhand = [&](const std::string& m) { reported.push_back(m); };
  GaleMath math;
  math.setRandomSeed(5);
  // 0, -1 and 2147483647 sit just outside [1, 2147483646].
  for (int seed : {0, -1, 2147483647}) math.setRandomSeed(seed);
  EXPECT_EQ(math.getRandomSeed(), 5);
  const std::string message = "The seed number must be within the range of [1, 2147483646].";
  EXPECT_EQ(reported, std::vector<std::string>(3, message));
  EXPECT_EQ(h.traceMessages(), std::vector<std::string>(3, message));
}

TEST(Math, AnUnseededModuleStartsFromThePlatformsRandomSource) {
  kit::Random::seed(99);
  const double u = kit::Random::next();
  kit::Random::seed(99);
  GaleMath math;
  // Reseeding the platform source with 99 lets the module see the same u. That first draw is
  // scaled to the seed range and rounded, so u = 0.5 would give floor(1073741823 + 0.5) =
  // 1073741823.
  EXPECT_EQ(math.getRandomSeed(), std::int32_t(std::floor(u * 2147483646.0 + 0.5)));
}

TEST(Math, FixedAnswers) {
  GaleMath math;
  math.setRandomSeed(3);
  // randomNormal answers -1 with or without arguments and leaves the seed at 3, so it draws
  // nothing from the generator.
  EXPECT_EQ(math.randomNormal(), -1);
  EXPECT_EQ(math.randomNormal(5, 100), -1);
  EXPECT_EQ(math.getRandomSeed(), 3);
  EXPECT_EQ(math.noise(1, 2, 3, 4), 0);
  EXPECT_EQ(math.triangulate(polygon({{0, 0}, {1, 0}, {0, 1}})), nullptr);
}

TEST(Math, FactoriesMakeGeneratorsAndCurvesThatShareTheirList) {
  GaleMath math;
  auto seeded = math.newRandomGenerator(1);
  EXPECT_EQ(seeded->getSeed(), 1);
  EXPECT_NE(math.newRandomGenerator(), nullptr);

  // Both curves are built on one shared point list.
  auto points = std::make_shared<PointList>(polygon({{0, 0}, {1, 1}}));
  auto one = math.newBezierCurve(points);
  auto other = math.newBezierCurve(points);
  // Inserting through one curve grows the shared list to three points, which the other curve then
  // reports.
  one->insertControlPoint(5, 5);
  EXPECT_EQ(other->getControlPointCount(), 3);
  EXPECT_EQ(points->size(), 3u);
  EXPECT_EQ(other->getControlPoint(2)->x, 5);
}

}  // namespace
