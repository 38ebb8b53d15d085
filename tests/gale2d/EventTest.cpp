// The event module: nothing is queued, and quit ends the process with code 0 after the game's callback.
#include <gtest/gtest.h>

#include <cstdio>

#include "gale2d/Gale.hpp"
#include "gale2d/utils/GaleEvent.hpp"
#include "support/Harness.hpp"

using gale2d::Gale;
using gale2d::utils::GaleEvent;

namespace {

// push, pump and clear accept their arguments, but no event is ever queued. Both poll and wait
// answer nullptr at once.
TEST(Event, ThereIsNoQueueToRead) {
  GaleEvent event;
  event.push("keypressed", 1, std::string("a"), 2.5, true);
  event.pump();
  EXPECT_EQ(event.poll(), nullptr);
  EXPECT_EQ(event.wait(), nullptr);
  event.clear();
  EXPECT_EQ(event.poll(), nullptr);
}

class EventQuit : public ::testing::Test {
 protected:
  // The threadsafe style re-runs the test binary for each EXPECT_EXIT child, instead of forking
  // the running process.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
  testkit::Harness h;
};

TEST_F(EventQuit, WithoutACallbackTheProcessEndsWithCodeZero) {
  EXPECT_EXIT(GaleEvent().quit(), ::testing::ExitedWithCode(0), "");
}

TEST_F(EventQuit, TheCallbackRunsOnceFirstAndCannotCancelTheExit) {
  int calls = 0;
  Gale::quit = [&] {
    ++calls;
    std::fprintf(stderr, "quit callback %d\n", calls);
  };
  // The anchored pattern requires exactly one callback line on stderr, so the callback ran once,
  // and the process still exited with code 0.
  EXPECT_EXIT(GaleEvent().quit(), ::testing::ExitedWithCode(0), "^quit callback 1\n$");
  // The callback is cleared in the parent, which goes on after the child exits, so later tests
  // start without it.
  Gale::quit = {};
}

TEST_F(EventQuit, OutputWrittenBeforeTheExitIsKept) {
  Gale::quit = [] {
    static char buffer[256];
    // Full buffering keeps the text in the buffer. Finding it in the child's output means the
    // buffer was flushed on the way out.
    std::setvbuf(stderr, buffer, _IOFBF, sizeof buffer);  // held back until something flushes it
    std::fputs("buffered line", stderr);
  };
  EXPECT_EXIT(GaleEvent().quit(), ::testing::ExitedWithCode(0), "buffered line");
  Gale::quit = {};
}

}  // namespace
