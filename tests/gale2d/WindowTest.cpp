// The window module: the stage's size, full screen on and off with a fresh canvas, and fixed answers.
#include <gtest/gtest.h>

#include <memory>

#include "gale2d/Gale.hpp"
#include "gale2d/Handler.hpp"
#include "gale2d/utils/GaleWindow.hpp"
#include "support/Harness.hpp"

using gale2d::Gale;
using gale2d::utils::GaleWindow;

namespace {

// The display is set to 1280 by 720 while the stage starts at 800 by 480, so full-screen sizes can
// be told apart from windowed ones.
class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    h.boot([] { Gale::init(); });
    h.input().setDisplaySize(1280, 720);
  }
  // The canvas's size, with a check that the handler shows this canvas.
  static std::pair<int, int> canvasSize() {
    // Guards that the bitmap the handler shows holds this very canvas. A new canvas that was never
    // attached would fail here.
    EXPECT_EQ(Gale::handler->bitmap->bitmapData, Gale::handler->canvas);
    return {Gale::handler->canvas->width(), Gale::handler->canvas->height()};
  }
  testkit::Harness h;
};

// Width, height and dimensions follow the stage. A resize shows up only after a frame has run.
TEST_F(Window, DimensionsAreTheStageSize) {
  auto& w = *Gale::window;
  EXPECT_EQ(w.getWidth(), 800);
  EXPECT_EQ(w.getHeight(), 480);
  EXPECT_EQ(w.getDimensions().width, 800);
  EXPECT_EQ(w.getDimensions().height, 480);
  h.input().resize(640, 400);
  h.frames(1);
  EXPECT_EQ(w.getWidth(), 640);
  EXPECT_EQ(w.getDimensions().height, 400);
}

// Marks pixel 0,0 of the windowed canvas first. Full screen must create a new 1280 by 720 canvas
// whose pixel 0,0 is white, so the marked pixel is not copied across.
TEST_F(Window, FullScreenOnAndOffSwitchesTheWindowAndReplacesTheCanvas) {
  auto& w = *Gale::window;
  Gale::handler->canvas->fillRect({0, 0, 1, 1}, 0xFF123456);
  const auto windowed = Gale::handler->canvas;

  EXPECT_TRUE(w.setFullscreen(true));
  EXPECT_TRUE(h.input().fullScreen());
  EXPECT_TRUE(w.getFullscreen().fullscreen);
  EXPECT_EQ(w.getFullscreen().fstype, "normal");
  EXPECT_NE(Gale::handler->canvas, windowed);
  EXPECT_EQ(canvasSize(), std::make_pair(1280, 720));
  EXPECT_EQ(Gale::handler->canvas->getPixel32(0, 0), 0xFFFFFFFFu);  // the kit's default fill
  EXPECT_EQ(w.getDimensions().width, 1280);

  // Leaving full screen also returns true. It goes back to an 800 by 480 canvas, and fstype still
  // reads "normal".
  EXPECT_TRUE(w.setFullscreen(false));
  EXPECT_FALSE(h.input().fullScreen());
  EXPECT_FALSE(w.getFullscreen().fullscreen);
  EXPECT_EQ(w.getFullscreen().fstype, "normal");
  EXPECT_EQ(canvasSize(), std::make_pair(800, 480));
}

// After a resize to 640 by 400, a full-screen round trip restores 640 by 400 rather than the
// starting 800 by 480.
TEST_F(Window, LeavingFullScreenGivesBackTheSizeTheWindowHadBefore) {
  h.input().resize(640, 400);
  h.frames(1);
  Gale::window->setFullscreen(true);
  Gale::window->setFullscreen(false);
  EXPECT_EQ(canvasSize(), std::make_pair(640, 400));
}

// getMode calls its callback once, before it returns, with the stage's current 1280 by 720. It
// passes the window's own _flags pointer. That record still says not full screen although full
// screen is on, so setFullscreen leaves it untouched.
TEST_F(Window, ModeReportsTheStageSizeAndTheUnchangedFlagsRecord) {
  auto& w = *Gale::window;
  w.setFullscreen(true);
  int calls = 0;
  std::shared_ptr<GaleWindow::Flags> seen;
  w.getMode([&](int width, int height, std::shared_ptr<GaleWindow::Flags> flags) {
    ++calls;
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    seen = flags;
  });
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(seen, w._flags);  // the record itself
  EXPECT_FALSE(seen->fullscreen);
  EXPECT_TRUE(seen->vsync);
  EXPECT_EQ(seen->fsaa, 0);
  EXPECT_FALSE(seen->resizable);
  EXPECT_FALSE(seen->borderless);
  EXPECT_TRUE(seen->centered);
}

// Title, mode and icon setters change nothing. The title stays "unknown", setMode returns false
// and the width stays 800, and the icon stays null. Desktop dimensions are -1 whichever display
// index is given.
TEST_F(Window, FixedAnswers) {
  auto& w = *Gale::window;
  w.setTitle("Another");
  EXPECT_EQ(w.getTitle(), "unknown");
  EXPECT_FALSE(w.setMode(1024, 768, 42));
  EXPECT_EQ(w.getWidth(), 800);
  EXPECT_FALSE(w.setIcon(nullptr));
  EXPECT_EQ(w.getIcon(), nullptr);
  EXPECT_EQ(w.getFullscreenModes(), nullptr);
  EXPECT_TRUE(w.isCreated());
  EXPECT_EQ(w.getDesktopDimensions(2).width, -1);
  EXPECT_EQ(w.getDesktopDimensions().height, -1);
}

// Losing focus makes both isVisible and hasFocus false after one frame. hasMouseFocus stays true
// throughout.
TEST_F(Window, VisibilityAndFocusFollowTheFocusEventsWhileMouseFocusStaysTrue) {
  auto& w = *Gale::window;
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(w.hasFocus());
  h.input().focus(false);
  h.frames(1);
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(w.hasFocus());
  EXPECT_TRUE(w.hasMouseFocus());
  h.input().focus(true);
  h.frames(1);
  EXPECT_TRUE(w.hasFocus());
}

}  // namespace
