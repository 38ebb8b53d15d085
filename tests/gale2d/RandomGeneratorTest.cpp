// The seeded generator: its sequence, its bounds and its seed check.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "gale2d/Gale.hpp"
#include "gale2d/utils/RandomGenerator.hpp"
#include "kit/Random.hpp"
#include "support/Harness.hpp"

using gale2d::utils::RandomGenerator;

namespace {

// Each output of random() is the new state divided by this modulus.
constexpr double M = 2147483646.0;

// From seed 1 the state becomes 16807 and then 16807 squared. getSeed reports the current state,
// not the seed first given.
TEST(RandomGenerator, SeedOneGivesTheKnownSequence) {
  RandomGenerator g(1);
  EXPECT_DOUBLE_EQ(g.random(), 16807.0 / M);
  EXPECT_EQ(g.getSeed(), 16807);
  EXPECT_DOUBLE_EQ(g.random(), 282475249.0 / M);
  // 282475249 * 16807 wraps around the modulus 2^31 - 2, not the usual 2^31 - 1.
  g.random();
  // The product is below 2^53, so fmod on doubles gives the exact wrapped value to compare against
  // the generator's integer state.
  EXPECT_EQ(g.getSeed(), std::int32_t(std::fmod(282475249.0 * 16807.0, M)));
  EXPECT_EQ(g.type(), "gale2d.utils.RandomGenerator");
}

// A single bound is the upper end, with 0 as the lower end. Two bounds in either order give the
// half-open range from the smaller to the larger.
TEST(RandomGenerator, BoundsGiveTheirRange) {
  struct {
    std::optional<double> min, max;
    double low, high;
  } cases[] = {
      {std::nullopt, std::nullopt, 0, 1},
      {10, std::nullopt, 0, 10},
      {5, 2, 2, 5},
      {2, 5, 2, 5},
      {-3, -1, -3, -1},
      {std::nullopt, 4, 0, 4},
  };
  RandomGenerator g(12345);
  for (const auto& c : cases) {
    // The running extremes start at the opposite ends, so the first value drawn moves both of
    // them.
    double seenLow = c.high, seenHigh = c.low;
    for (int i = 0; i < 2000; ++i) {
      const double v = g.random(c.min, c.max);
      ASSERT_GE(v, c.low);
      ASSERT_LT(v, c.high);
      seenLow = std::min(seenLow, v);
      seenHigh = std::max(seenHigh, v);
    }
    // The values spread over the range rather than sticking to one end.
    EXPECT_LT(seenLow, c.low + (c.high - c.low) * 0.05);
    EXPECT_GT(seenHigh, c.high - (c.high - c.low) * 0.05);
  }
}

// Bounds only scale the output, so a bounded call steps the state exactly as an unbounded one
// does.
TEST(RandomGenerator, EveryCallAdvancesTheStateWhateverTheBounds) {
  RandomGenerator a(7), b(7);
  a.random(100, 200);
  b.random();
  EXPECT_EQ(a.getSeed(), b.getSeed());
  EXPECT_NE(a.getSeed(), 7);
}

// A state of 0 multiplies to 0 on every step, so a bounded call keeps returning its lower bound.
TEST(RandomGenerator, ZeroIsAFixedPoint) {
  RandomGenerator zero(0);
  RandomGenerator top(2147483646);  // the top of the range steps straight to 0
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(zero.random(3, 7), 3);
    EXPECT_EQ(top.random(3, 7), 3);
  }
  EXPECT_EQ(zero.getSeed(), 0);
  EXPECT_EQ(top.getSeed(), 0);
}

// setSeed accepts only 1 through 2147483646. Any other seed is reported once through
// Gale::errhand, and the state stays at 42.
TEST(RandomGenerator, SeedCheck) {
  testkit::Harness h;
  std::vector<std::string> reported;
  gale2d::Gale::errhand = [&](const std::string& m) { reported.push_back(m); };
  struct {
    std::int32_t seed;
    bool accepted;
  } cases[] = {{0, false}, {-1, false}, {2147483647, false}, {1, true}, {2147483646, true}, {500, true}};
  for (const auto& c : cases) {
    // A fresh generator for each case means a rejected seed is always compared against 42, never
    // against an earlier case's seed.
    RandomGenerator g(42);
    reported.clear();
    g.setSeed(c.seed);
    EXPECT_EQ(g.getSeed(), c.accepted ? c.seed : 42) << c.seed;
    EXPECT_EQ(reported.size(), c.accepted ? 0u : 1u) << c.seed;
    if (!c.accepted && !reported.empty()) {
      EXPECT_EQ(reported[0], "The seed number must be within the range of [1, 2147483646].");
    }
  }
}

// Unlike setSeed, the constructor checks no range and leaves no trace in the harness.
TEST(RandomGenerator, ConstructionTakesAnySeedUnchecked) {
  testkit::Harness h;
  RandomGenerator g(-1);
  EXPECT_EQ(g.getSeed(), -1);
  EXPECT_TRUE(h.traces().empty());
  // The remainder keeps the product's sign, so the state stays negative.
  EXPECT_DOUBLE_EQ(g.random(), -16807.0 / M);
}

// randomNormal returns -1 with or without arguments and does not step the state.
TEST(RandomGenerator, NormalNumbersAreNotOffered) {
  RandomGenerator g(9);
  EXPECT_EQ(g.randomNormal(), -1);
  EXPECT_EQ(g.randomNormal(2, 50), -1);
  EXPECT_EQ(g.getSeed(), 9);
}

// Without a seed, the state is the platform's next uniform value scaled by M and rounded to
// nearest. Reseeding kit::Random with the same value before construction makes the generator see
// the same number u.
TEST(RandomGenerator, WithoutASeedTheStateComesFromThePlatformSource) {
  for (std::uint64_t s : {1u, 2u, 3u}) {
    kit::Random::seed(s);
    const double u = kit::Random::next();
    kit::Random::seed(s);
    RandomGenerator g;
    EXPECT_EQ(g.getSeed(), std::int32_t(std::floor(u * M + 0.5)));
    EXPECT_GE(g.getSeed(), 0);
  }
}

}  // namespace
