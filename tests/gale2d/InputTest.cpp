// The handler's input and window actions: scripted kit events in, input state and callbacks out.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gale2d/Gale.hpp"
#include "gale2d/Handler.hpp"
#include "gale2d/utils/GaleGraphics.hpp"
#include "gale2d/utils/GaleKeyboard.hpp"
#include "gale2d/utils/GaleTouch.hpp"
#include "gale2d/utils/Joystick.hpp"
#include "kit/Lib.hpp"
#include "kit/display/BitmapData.hpp"
#include "kit/display/Stage.hpp"
#include "support/Harness.hpp"

using gale2d::Gale;
using kit::backend::HeadlessBackend;
using Log = std::vector<std::string>;

namespace {

// Streams each part followed by a space, then drops the last space; every caller passes at least
// one part. A bool prints as 0 or 1, and a part that is itself a space leaves a run of spaces, so
// words("kp", " ", false) gives "kp   0".
std::string words(const auto&... parts) {
  std::ostringstream out;
  ((out << parts << ' '), ...);
  std::string s = out.str();
  s.pop_back();
  return s;
}

// Every input callback writes one line of what it was given.
class Input : public ::testing::Test {
 protected:
  void SetUp() override {
    h.boot([] { Gale::init(); });
    // Each callback only appends one line to log, so the log order is the order the handler fired
    // them.
    Gale::keypressed = [this](const std::string& k, bool repeat) { log.push_back(words("kp", k, repeat)); };
    Gale::keyreleased = [this](const std::string& k) { log.push_back(words("kr", k)); };
    Gale::textinput = [this](const std::string& t) { log.push_back("text [" + t + "]"); };
    Gale::mousepressed = [this](double x, double y, const std::string& b) {
      log.push_back(words("mp", x, y, b));
    };
    Gale::mousereleased = [this](double x, double y, const std::string& b) {
      log.push_back(words("mr", x, y, b));
    };
    Gale::touchpressed = [this](double x, double y, Gale::Touch t) {
      log.push_back(words("tp", x, y, t->_id));
    };
    Gale::touchreleased = [this](double x, double y, Gale::Touch t) {
      log.push_back(words("tr", x, y, t->_id));
    };
    Gale::joystickaxis = [this](Gale::Joystick j, int axis, int value, int device) {
      log.push_back(words("ja", j->_id, axis, value, device));
    };
    Gale::joystickpressed = [this](Gale::Joystick j, int button) {
      log.push_back(words("jp", j->_id, button));
    };
    Gale::joystickreleased = [this](Gale::Joystick j, int button) {
      log.push_back(words("jr", j->_id, button));
    };
    Gale::resize = [this](int w, int hgt) { log.push_back(words("resize", w, hgt)); };
    Gale::focus = [this](bool f) { log.push_back(words("focus", f)); };
    Gale::quit = [this] { log.push_back("quit"); };
  }

  // Runs a script of input through one frame and answers what the callbacks heard.
  Log run(const std::function<void(HeadlessBackend&)>& script) {
    // Clearing first keeps each answer to the callbacks fired by this one script; the script
    // queues events on the headless backend, and the single frame delivers them.
    log.clear();
    script(h.input());
    h.frames(1);
    return log;
  }

  testkit::Harness h;
  Log log;
};

// One scripted scenario: a label for failure output, the input to play, and the lines the
// callbacks should log.
struct Case {
  const char* name;
  std::function<void(HeadlessBackend&)> script;
  Log heard;
};

TEST_F(Input, KeysMouseAndWheel) {
  const Case cases[] = {
      {"a held key presses once, with repeat false, and releases once",
       [](auto& in) {
         // Repeated downs of a held key produce no further keypressed, so repeat is never reported
         // as true here.
         in.keyDown(65);
         in.keyDown(65);
         in.keyDown(65);
         in.keyUp(65);
       },
       {"kp a 0", "kr a"}},
      {"a release without a press is silent", [](auto& in) { in.keyUp(66); }, {}},
      {"a code outside the table is named unknown",
       [](auto& in) {
         // Code 190 has no entry in the key table.
         in.keyDown(190);
         in.keyUp(190);
       },
       {"kp unknown 0", "kr unknown"}},
      {"a left press without a release is not pressed again",
       [](auto& in) {
         // The second down and the second up are dropped, because the handler tracks whether the
         // left button is already held.
         in.mouseDown(10, 20);
         in.mouseDown(11, 21);
         in.mouseUp(30, 40);
         in.mouseUp(31, 41);
       },
       {"mp 10 20 l", "mr 30 40 l"}},
      {"right and middle buttons are silent",
       [](auto& in) {
         // Only the left button reaches mousepressed and mousereleased.
         in.mouseDown(5, 5, HeadlessBackend::Button::Right);
         in.mouseUp(5, 5, HeadlessBackend::Button::Right);
         in.mouseDown(5, 5, HeadlessBackend::Button::Middle);
         in.mouseUp(5, 5, HeadlessBackend::Button::Middle);
       },
       {}},
      {"a wheel press and release only when the delta changes",
       [](auto& in) {
         in.mouseMove(7, 8);
         // Deltas 3, 3, -3, 0: the first 3 gives a wu pair, the repeat is no change and stays
         // silent, -3 gives a wd pair, and the change back to 0 also reports as wd. Each event is
         // placed at the last pointer position (7, 8).
         for (int d : {3, 3, -3, 0}) in.wheel(d);
       },
       {"mp 7 8 wu", "mr 7 8 wu", "mp 7 8 wd", "mr 7 8 wd", "mp 7 8 wd", "mr 7 8 wd"}},
  };
  for (const auto& c : cases) EXPECT_EQ(run(c.script), c.heard) << c.name;
}

TEST_F(Input, AFirstWheelDeltaOfZeroGivesNothing) {
  EXPECT_EQ(run([](auto& in) { in.wheel(0); }), Log{});
  // The stored wheel value starts at 0, so a first delta of 0 is no change.
  EXPECT_EQ(Gale::handler->mouseWheel, 0);
}

TEST_F(Input, TextInputNamesEveryKeyDownAndUpperCasesUnderLeftShift) {
  const Case cases[] = {
      {"off: no text", [](auto& in) { in.keyDown(65); }, {"kp a 0"}},
      {"plain keys give their names, repeats included",
       [](auto& in) {
         Gale::keyboard->setTextInput();
         // 107 is named kp+ and 32 is a space. Text input forwards each key's name as text, and
         // the second 65 still gives text even though keypressed stays silent for the held key.
         for (int code : {65, 65, 107, 32}) in.keyDown(code);
       },
       {"kp a 0", "text [a]", "text [a]", "kp kp+ 0", "text [kp+]", "kp   0", "text [ ]"}},
      {"left shift itself gives no text, then upper-cases",
       [](auto& in) {
         Gale::keyboard->setTextInput();
         // Shift (16) gives no text of its own; while it is held, 65 yields A and escape yields
         // ESCAPE, with the whole name upper-cased.
         for (int code : {16, 65, 27}) in.keyDown(code);
       },
       {"kp lshift 0", "kp a 0", "text [A]", "kp escape 0", "text [ESCAPE]"}},
  };
  for (const auto& c : cases) {
    // Keys held by the previous case would otherwise stay down, which would silence their presses
    // and keep shift's upper-casing; text input is turned off so each case starts from the off
    // state.
    Gale::handler->keys.assign(255, false);
    Gale::keyboard->setTextInput(false);
    EXPECT_EQ(run(c.script), c.heard) << c.name;
  }
}

// No callbacks are set here, so this checks the handler's state updates on their own.
TEST(InputState, FollowsEventsWithoutAnyCallback) {
  testkit::Harness h;
  h.boot([] { Gale::init(); });
  auto& in = h.input();
  in.keyDown(300);
  in.mouseDown(1, 1);
  in.wheel(-3);
  in.touchBegin(4, 2, 3);
  // Device 2, button 25, pressed.
  in.padButton(2, 25, true);
  in.focus(false);
  h.frames(1);
  const auto& hd = *Gale::handler;
  ASSERT_EQ(hd.keys.size(), 301u);  // the flag list grows up to the code written
  EXPECT_TRUE(hd.keys[300]);
  EXPECT_TRUE(hd.mouseLeftPressed);
  EXPECT_EQ(hd.mouseWheel, -3);
  // touchBegin(4, 2, 3) is touch id 4 at (2, 3).
  EXPECT_TRUE(Gale::touch->_list[4]->_isDown);
  EXPECT_EQ(Gale::touch->_count, 1);
  // The button list grows to 26 flags to hold index 25.
  ASSERT_EQ(hd.joysticks[2].buttons.size(), 26u);
  EXPECT_TRUE(hd.joysticks[2].buttons[25]);
  EXPECT_FALSE(hd.hasFocus);
}

TEST_F(Input, TouchUpdatesItsPointAndTheCount) {
  EXPECT_EQ(run([](auto& in) {
              // Arguments are id, x, y, size x, size y, then an optional pressure.
              in.touchBegin(2, 10, 20, 3, 4);
              in.touchBegin(5, 1, 2, 1, 1, 0.25);
            }),
            (Log{"tp 10 20 2", "tp 1 2 5"}));
  const auto& list = Gale::touch->_list;
  EXPECT_EQ(Gale::touch->_count, 2);
  EXPECT_TRUE(list[2]->_isDown);
  EXPECT_EQ(list[2]->_pressure, 1.0);  // no reading: full pressure
  EXPECT_EQ(list[2]->_sizeX, 3);
  EXPECT_EQ(list[2]->_sizeY, 4);
  EXPECT_EQ(list[5]->_pressure, 0.25);

  // A release moves the point to where it ended and lowers the count.
  EXPECT_EQ(run([](auto& in) { in.touchEnd(2, 30, 40); }), Log{"tr 30 40 2"});
  EXPECT_EQ(Gale::touch->_count, 1);
  EXPECT_FALSE(list[2]->_isDown);
  EXPECT_EQ(list[2]->_x, 30);
  EXPECT_EQ(list[2]->_y, 40);
}

TEST_F(Input, PadAxesRoundToTheNearestIntegerHalvesUp) {
  EXPECT_EQ(run([](auto& in) {
              // Values round half up: 0.7 gives 1, -0.3 gives 0, -0.6 gives -1, -0.5 gives 0 and
              // 0.5 gives 1, while NaN gives 0.
              in.padAxis(1, {0.7, -0.3, -0.6, -0.5, 0.5, std::nan("")});
            }),
            (Log{"ja 1 0 1 1", "ja 1 1 0 1", "ja 1 2 -1 1", "ja 1 3 0 1", "ja 1 4 1 1", "ja 1 5 0 1"}));
  // Device 1's axis list grows to the six values sent, and device 0 keeps its starting four zeros.
  EXPECT_EQ(Gale::handler->joysticks[1].axes, (std::vector<int>{1, 0, -1, 0, 1, 0}));
  EXPECT_EQ(Gale::handler->joysticks[0].axes, (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(Input, PadButtonsHatsAndBalls) {
  EXPECT_EQ(run([](auto& in) {
              in.padButton(3, 7, true);
              in.padButton(3, 7, false);
              // Hats and balls fire no callback; they only trace, the hat as its bare value and
              // the ball with a prefix.
              in.padHat(0, 2);
              in.padBall(0, 1);
            }),
            (Log{"jp 3 7", "jr 3 7"}));
  // The release cleared the flag that the press set.
  EXPECT_FALSE(Gale::handler->joysticks[3].buttons[7]);
  const auto traces = h.traceMessages();
  ASSERT_EQ(traces.size(), 2u);
  EXPECT_EQ(traces[0], "2");
  EXPECT_EQ(traces[1], "ball: 1");
}

TEST_F(Input, PadsAndTouchPointsOutsideTheirRangesAreIgnored) {
  EXPECT_EQ(run([](auto& in) {
              // Only devices 0 to 3 exist, so -1, 4 and 99 are dropped.
              for (int device : {-1, 4, 99}) {
                in.padAxis(device, {1.0});
                in.padButton(device, 0, true);
              }
              // Ids -1 and 10 fall outside the touch point list, so neither the begin nor the end
              // counts.
              for (int id : {-1, 10}) {
                in.touchBegin(id, 1, 1);
                in.touchEnd(id, 1, 1);
              }
            }),
            Log{});
  EXPECT_EQ(Gale::touch->_count, 0);
}

TEST_F(Input, ResizeGivesAWhiteCanvasOfTheNewSize) {
  const auto old = Gale::handler->canvas;
  EXPECT_EQ(run([](auto& in) { in.resize(320, 200); }), Log{"resize 320 200"});
  const auto& canvas = Gale::handler->canvas;
  // The resize replaces the canvas object rather than resizing it, and the display bitmap is
  // pointed at the new one.
  EXPECT_NE(canvas, old);
  EXPECT_EQ(canvas->width(), 320);
  EXPECT_EQ(canvas->height(), 200);
  EXPECT_EQ(Gale::handler->bitmap->bitmapData, canvas);
  EXPECT_EQ(canvas->getPixel32(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(canvas->getPixel32(319, 199), 0xFFFFFFFFu);
}

TEST_F(Input, AStageWithoutAreaTakesDrawingUntilTheNextResize) {
  const auto picture = std::make_shared<kit::display::BitmapData>(8, 8, true, 0xFF00FF00);
  // Draws every kind of shape, a bitmap and text, so each drawing path runs against a canvas with
  // no pixels.
  Gale::draw = [picture] {
    auto& g = *Gale::graphics;
    g.setColor(255, 0, 0);
    g.rectangle("fill", 0, 0, 10, 10);
    g.circle("line", 5, 5, 4);
    g.line(0, 0, 20, 20);
    g.bitmap(picture, 1, 1, 2, 2);
    g.print("no room", 0, 0);
  };
  EXPECT_EQ(run([](auto& in) { in.resize(0, 0); }), Log{"resize 0 0"});
  EXPECT_EQ(Gale::handler->canvas->width(), 0);
  // Three frames on the empty canvas; the test only needs them to finish.
  h.frames(3);
  EXPECT_EQ(run([](auto& in) { in.resize(64, 32); }), Log{"resize 64 32"});
  EXPECT_EQ(h.canvasPixel(63, 31), 0xFF000000u);  // the frame after the resize cleared it
}

TEST_F(Input, AWindowWiderThanAPictureMayBeKeepsTheWidestCanvasAndDrawsOn) {
  Gale::draw = [] {
    auto& g = *Gale::graphics;
    g.setColor(255, 0, 0);
    // The rectangle spans x 32700 to 32800.
    g.rectangle("fill", 32700, 590, 100, 10);
  };
  // Cairo holds no picture over 32767 pixels a side; before, this canvas had no pixels and the frame's
  // clear wrote through a null pointer.
  EXPECT_EQ(run([](auto& in) { in.resize(40000, 600); }), Log{"resize 40000 600"});
  h.frames(2);
  EXPECT_EQ(kit::Lib::stage()->stageWidth, 40000);
  // The stage keeps the requested 40000, while the canvas and the screen stop at kMaxSide.
  EXPECT_EQ(Gale::handler->canvas->width(), kit::display::BitmapData::kMaxSide);
  EXPECT_EQ(Gale::handler->canvas->height(), 600);
  // Column 32766 lies inside both the rectangle and the limited canvas, so the red fill shows
  // there; (0, 0) was only cleared to opaque black.
  EXPECT_EQ(h.canvasPixel(32766, 599), 0xFFFF0000u);
  EXPECT_EQ(h.canvasPixel(0, 0), 0xFF000000u);
  EXPECT_EQ(kit::Lib::screen().width(), kit::display::BitmapData::kMaxSide);
  // A smaller resize afterwards gives a canvas of exactly the new width.
  EXPECT_EQ(run([](auto& in) { in.resize(640, 400); }), Log{"resize 640 400"});
  EXPECT_EQ(Gale::handler->canvas->width(), 640);
}

TEST_F(Input, FocusIsReportedAndKept) {
  // The bool prints as 0 or 1 in the log line.
  EXPECT_EQ(run([](auto& in) { in.focus(false); }), Log{"focus 0"});
  EXPECT_FALSE(Gale::handler->hasFocus);
  EXPECT_EQ(run([](auto& in) { in.focus(true); }), Log{"focus 1"});
  EXPECT_TRUE(Gale::handler->hasFocus);
}

TEST_F(Input, CloseCallsQuitOnceAndEndsTheLoop) {
  EXPECT_EQ(run([](auto& in) {
              in.close();
              in.keyDown(65);  // queued behind the close: never delivered
            }),
            Log{"quit"});
  // The kit reports the loop closed once the frame that took the close has run.
  EXPECT_TRUE(kit::Lib::closed());
}

}  // namespace
