// The mouse module and image cursors: pointer and button queries, the system pointer, cursor painting.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gale2d/Gale.hpp"
#include "gale2d/Handler.hpp"
#include "gale2d/utils/Cursor.hpp"
#include "gale2d/utils/GaleMouse.hpp"
#include "gale2d/utils/Image.hpp"
#include "kit/display/BitmapData.hpp"
#include "support/Harness.hpp"

using gale2d::Gale;
using gale2d::utils::Cursor;
using kit::backend::HeadlessBackend;

namespace {

class Mouse : public ::testing::Test {
 protected:
  void SetUp() override {
    h.boot([] { Gale::init(); });
  }
  // The names among "l", "r", "m", "wu", "wd" that read as held.
  std::string held() const {
    // Joins the held names with single spaces, in this fixed order.
    std::string out;
    for (const char* name : {"l", "r", "m", "wu", "wd"})
      if (Gale::mouse->isDown(name)) out += std::string(out.empty() ? "" : " ") + name;
    return out;
  }
  testkit::Harness h;
};

TEST_F(Mouse, HeldButtonsAndTheWheelsLastDirection) {
  // Each step plays its input and runs one frame before the held names are read, and state carries
  // over from step to step.
  struct Step {
    const char* what;
    std::function<void(HeadlessBackend&)> input;
    const char* held;
  } steps[] = {
      {"nothing yet", [](auto&) {}, ""},
      {"left down", [](auto& in) { in.mouseDown(1, 1); }, "l"},
      {"right and middle down",
       [](auto& in) {
         // Right and middle presses never read as held; only the left button does.
         in.mouseDown(1, 1, HeadlessBackend::Button::Right);
         in.mouseDown(1, 1, HeadlessBackend::Button::Middle);
       },
       "l"},
      {"left up", [](auto& in) { in.mouseUp(1, 1); }, ""},
      {"wheel up", [](auto& in) { in.wheel(3); }, "wu"},
      {"wheel up again", [](auto& in) { in.wheel(3); }, "wu"},
      {"wheel still", [](auto& in) { in.wheel(0); }, ""},
      {"wheel down", [](auto& in) { in.wheel(-3); }, "wd"},
  };
  // The wheel names follow the last delta: 3 holds wu across a repeat, 0 releases both, and -3
  // holds wd.
  for (const auto& s : steps) {
    s.input(h.input());
    h.frames(1);
    EXPECT_EQ(held(), s.held) << s.what;
  }
  // Button names are matched exactly, so "L", "left", the empty name and "wheel" are never held.
  for (const char* name : {"L", "left", "", "wheel"}) EXPECT_FALSE(Gale::mouse->isDown(name)) << name;
}

TEST_F(Mouse, PointerFollowsTheStageAndIgnoresRequestsToMoveOrGrab) {
  h.input().mouseMove(12.5, 34);
  h.frames(1);
  auto& m = *Gale::mouse;
  // Requests to move or grab are accepted but have no effect: the readings stay at the stage's
  // pointer, and the pointer is never grabbed.
  m.setPosition(1, 2);
  m.setX(3);
  m.setY(4);
  m.setGrabbed(true);
  EXPECT_EQ(m.getX(), 12.5);
  EXPECT_EQ(m.getY(), 34);
  EXPECT_EQ(m.getPosition().x, 12.5);
  EXPECT_EQ(m.getPosition().y, 34);
  EXPECT_FALSE(m.isGrabbed());
}

TEST_F(Mouse, VisibilityReadsWhatWasLastSetWhileTheSystemPointerShowsFromTheStart) {
  auto& m = *Gale::mouse;
  // The module's visible flag starts false while the backend's pointer starts shown; only
  // setVisible brings the two into line.
  EXPECT_FALSE(m.isVisible());
  EXPECT_TRUE(h.input().cursorVisible());
  m.setVisible(false);
  EXPECT_FALSE(h.input().cursorVisible());
  m.setVisible(true);
  EXPECT_TRUE(m.isVisible());
  EXPECT_TRUE(h.input().cursorVisible());
}

TEST_F(Mouse, CursorsFromAPathOrFromAnythingElse) {
  auto& m = *Gale::mouse;
  // A path gives an image cursor with its hot spot as given.
  const auto fromPath = m.newCursor("img/pointer.png", 5, 7);
  EXPECT_EQ(fromPath->_hotx, 5);
  EXPECT_EQ(fromPath->_hoty, 7);
  EXPECT_EQ(fromPath->getType(), "image");
  EXPECT_NE(fromPath->getImage(), nullptr);  // not a registered asset: an image without a bitmap
  EXPECT_EQ(fromPath->type(), "gale2d.utils.Cursor");

  // Any other source gives a cursor with no image and no type, and a hot spot of (0, 0) by
  // default.
  const auto fromData = m.newCursor(std::make_shared<gale2d::utils::Object>());
  EXPECT_EQ(fromData->getImage(), nullptr);
  EXPECT_EQ(fromData->getType(), std::nullopt);
  EXPECT_EQ(fromData->_hotx, 0);
  EXPECT_EQ(fromData->_hoty, 0);

  EXPECT_EQ(m.getCursor(), nullptr);
  // No system cursors are provided here, so any name answers null.
  EXPECT_EQ(m.getSystemCursor("hand"), nullptr);
  m.setCursor(fromPath);
  EXPECT_EQ(m.getCursor(), fromPath);
  // setCursor also stores the cursor on the handler.
  EXPECT_EQ(Gale::handler->cursor, fromPath);
  m.setCursor(nullptr);
  EXPECT_EQ(m.getCursor(), nullptr);
}

TEST_F(Mouse, AnInstalledCursorIsPaintedAtThePointerAndCopiedToTheCorner) {
  auto cursor = Gale::mouse->newCursor(std::make_shared<gale2d::utils::Object>(), 5, 7);
  // The image and its bitmap are set by hand: a 4 by 3 opaque green picture.
  cursor->_image = std::make_shared<gale2d::utils::Image>();
  cursor->_image->_bitmapData = std::make_shared<kit::display::BitmapData>(4, 3, true, 0xFF00FF00);
  Gale::mouse->setCursor(cursor);
  // An empty draw callback leaves only the frame's clear and the cursor on the canvas.
  Gale::draw = [] {};
  h.input().mouseMove(100, 50);
  h.frames(1);
  // Top-left corner at the pointer, the hot spot playing no part.
  EXPECT_EQ(h.canvasPixel(100, 50), 0xFF00FF00u);
  EXPECT_EQ(h.canvasPixel(103, 52), 0xFF00FF00u);
  // Pixel 99, pixel 104 and row 53 lie just outside the 4 by 3 picture placed at (100, 50).
  EXPECT_EQ(h.canvasPixel(99, 50), 0xFF000000u);
  EXPECT_EQ(h.canvasPixel(104, 50), 0xFF000000u);
  EXPECT_EQ(h.canvasPixel(100, 53), 0xFF000000u);
  // The unscaled copy in the corner.
  EXPECT_EQ(h.canvasPixel(0, 0), 0xFF00FF00u);
  EXPECT_EQ(h.canvasPixel(3, 2), 0xFF00FF00u);
  // Column 4 is just past the corner copy's width of 4.
  EXPECT_EQ(h.canvasPixel(4, 0), 0xFF000000u);

  Gale::mouse->setCursor(nullptr);
  h.frames(1);
  // With the cursor removed, the next frame paints neither copy.
  EXPECT_EQ(h.canvasPixel(100, 50), 0xFF000000u);
  EXPECT_EQ(h.canvasPixel(0, 0), 0xFF000000u);
}

}  // namespace
