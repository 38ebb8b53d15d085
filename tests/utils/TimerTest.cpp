// The frame alarm: when its action runs, idle and negative counts, and an action that re-arms itself.
#include <gtest/gtest.h>

#include <vector>

#include "utils/Timer.hpp"

namespace {

// One countdown scenario: set is the count given to set, updates the number of update calls,
// alarmAfter the alarm value left afterwards.
struct Case {
  const char* name;
  int set;
  int updates;
  // The update (1-based) on which the action ran, in order.
  std::vector<int> firedOn;
  int alarmAfter;
};

TEST(Timer, CountsDownAndFiresOnTheNthUpdate) {
  // Each update lowers the alarm by one: set(3) fires on the third update, 0 drops straight to -1
  // without firing, and -5 after four updates ends at -9.
  const std::vector<Case> cases = {
      {"one fires on the first update and idles", 1, 3, {1}, -1},
      {"three fires on the third", 3, 5, {3}, -1},
      {"zero never fires and idles at once", 0, 4, {}, -1},
      {"minus one stays idle", -1, 4, {}, -1},
      {"below minus one keeps falling and never fires", -5, 4, {}, -9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    utils::Timer timer(nullptr);
    std::vector<int> fired;
    int update = 0;
    // The action reads the loop counter by reference, so it records the update it ran on.
    timer.action = [&] { fired.push_back(update); };
    timer.set(c.set);
    for (update = 1; update <= c.updates; ++update) timer.update(1.0 / 60);
    EXPECT_EQ(fired, c.firedOn);
    EXPECT_EQ(timer.alarm, c.alarmAfter);
  }
}

TEST(Timer, StartsIdleOrWithTheGivenCountAndSetMinusOneCancels) {
  utils::Timer idle(nullptr);
  EXPECT_EQ(idle.alarm, -1);
  int runs = 0;
  utils::Timer armed(nullptr, 2);
  armed.action = [&] { ++runs; };
  armed.update(0);
  armed.set(-1);
  armed.update(0);
  armed.update(0);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(armed.alarm, -1);
}

TEST(Timer, SettingWhileArmedRestartsTheCount) {
  utils::Timer timer(nullptr);
  int runs = 0;
  timer.action = [&] { ++runs; };
  timer.set(2);
  timer.update(0);
  // After one update the count was 1; setting 2 again restarts it, so the action runs only on the
  // third update overall.
  timer.set(2);
  timer.update(0);
  EXPECT_EQ(runs, 0);
  timer.update(0);
  EXPECT_EQ(runs, 1);
}

TEST(Timer, AnActionThatReArmsItselfRunsAgainTwoUpdatesLater) {
  utils::Timer timer(nullptr);
  std::vector<int> fired;
  int update = 0;
  timer.action = [&] {
    fired.push_back(update);
    timer.set(2);
  };
  timer.set(1);
  for (update = 1; update <= 7; ++update) timer.update(0);
  // Set to 2 inside the action, the alarm stays at 2 after firing, so the action runs every second
  // update and ends at 2.
  EXPECT_EQ(fired, (std::vector<int>{1, 3, 5, 7}));
  EXPECT_EQ(timer.alarm, 2);
}

TEST(Timer, ReachingZeroWithoutAnActionJustIdles) {
  utils::Timer timer(nullptr, 1);
  timer.update(0);
  EXPECT_EQ(timer.alarm, -1);
}

}  // namespace
