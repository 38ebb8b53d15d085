// The timer module: the rate read from the kit's counter, frame time, the millisecond clock and sleep.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "gale2d/Gale.hpp"
#include "gale2d/Handler.hpp"
#include "gale2d/utils/GaleTimer.hpp"
#include "kit/Lib.hpp"
#include "support/Harness.hpp"

using gale2d::Gale;

namespace {

// Each test boots with init first, so Gale::timer and Gale::handler exist before the test body
// runs.
class Timer : public ::testing::Test {
 protected:
  void SetUp() override {
    h.boot([] { Gale::init(); });
  }
  testkit::Harness h;
};

// getFPS reads the leading digits after the "FPS: " prefix. A fraction is cut at the point, so
// "42.5" gives 42. Text with no leading digit, or none at all, gives 0.
TEST_F(Timer, FpsIsTheNumberAfterTheCountersPrefix) {
  struct {
    const char* text;
    int expected;
  } cases[] = {{"FPS: 60", 60}, {"FPS: ", 0}, {"FPS: 7", 7}, {"FPS: 42.5", 42}, {"FPS: x1", 0}, {"", 0}};
  for (const auto& c : cases) {
    Gale::timer->fps->text = c.text;
    EXPECT_EQ(Gale::timer->getFPS(), c.expected) << c.text;
  }
}

// The counter's text is updated every frame. After 30 frames at 60 per second it reads 30. After
// 120 frames in all it has reached the full 60.
TEST_F(Timer, TheCounterFollowsTheFramesAlthoughNothingShowsIt) {
  EXPECT_EQ(Gale::timer->getFPS(), 0);
  h.frames(30);  // half a second at the stage's 60 frames per second
  EXPECT_EQ(Gale::timer->getFPS(), 30);
  h.frames(90);
  EXPECT_EQ(Gale::timer->fps->text, "FPS: 60");
  EXPECT_EQ(Gale::timer->getFPS(), 60);
}

TEST_F(Timer, TheCounterCountsOnWhereTheMillisecondCountWraps) {
  // Two seconds of frames from each start, read over the second: the same counts as far from any wrap.
  const auto counts = [this](std::uint32_t start) {
    h.input().setClock(start);
    h.frames(60);
    std::vector<int> out;
    for (int f = 0; f < 60; ++f) {
      h.frames(1);
      out.push_back(Gale::timer->getFPS());
    }
    return out;
  };
  const std::vector<int> far = counts(1'000'000);
  EXPECT_EQ(far.back(), 60);
  // Both starts sit 0x200 (512) ms below the signed and the unsigned 32-bit wrap, so the wrap
  // falls inside the warm-up second. The readings must equal those taken at 1,000,000 ms, far from
  // any wrap.
  for (std::uint32_t start : {0x7FFFFE00u, 0xFFFFFE00u}) EXPECT_EQ(counts(start), far) << start;
}

// From 1000 ms, advancing the clock by 1500 moves getTime by exactly 1500.
TEST_F(Timer, TimeIsInWholeMilliseconds) {
  h.input().setClock(1000);
  const int before = Gale::timer->getTime();
  h.input().advanceClock(1500);
  EXPECT_EQ(Gale::timer->getTime() - before, 1500);
}

// With the clock set to 100 ms, the first update sees a delta of 0.1 s. The second update comes
// from kit::Lib::step after a 25 ms advance and sees the handler's dt. In both updates the average
// delta equals the delta.
TEST_F(Timer, DeltaAndAverageDeltaAreTheFramesTime) {
  std::vector<std::pair<double, double>> seen;
  Gale::update = [&](double) { seen.emplace_back(Gale::timer->getDelta(), Gale::timer->getAverageDelta()); };
  h.input().setClock(100);
  h.frames(1);
  h.input().advanceClock(25);
  kit::Lib::step();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_DOUBLE_EQ(seen[0].first, 0.1);
  EXPECT_DOUBLE_EQ(seen[1].first, Gale::handler->dt);
  for (const auto& [delta, average] : seen) EXPECT_EQ(delta, average);
  // Calling the timer's own step outside a frame leaves the delta at the handler's dt.
  Gale::timer->step();
  EXPECT_DOUBLE_EQ(Gale::timer->getDelta(), Gale::handler->dt);
}

// Sleep holds the calling thread for at least 250 ms, and no update runs while it waits.
TEST_F(Timer, SleepBlocksTheOneThread) {
  int updates = 0;
  Gale::update = [&](double) { ++updates; };
  const auto start = std::chrono::steady_clock::now();
  Gale::timer->sleep(250);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
  EXPECT_EQ(updates, 0);
}

}  // namespace
