// The SDL back end's event pump on SDL's window-less video driver: SDL events in, kit events out on the
// stage, with pads played by SDL's virtual joysticks.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kit/Lib.hpp"
#include "kit/backend/sdl/SdlBackend.hpp"
#include "kit/backend/sdl/WindowLimits.hpp"
#include "kit/display/Stage.hpp"
#include "kit/events/FocusEvent.hpp"
#include "kit/events/JoystickEvent.hpp"
#include "kit/events/KeyboardEvent.hpp"
#include "kit/events/MouseEvent.hpp"
#include "kit/events/TouchEvent.hpp"

namespace ev = kit::events;
using Log = std::vector<std::string>;

namespace {

// Each test gets a fresh SDL back end with an open 800x480 window, and a stage whose listeners
// append one line per event to log. poll hands the stage to the back end and returns only what
// that poll produced.
class SdlEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument 0 keeps a video driver already set in the environment; otherwise the
    // window-less dummy driver is used.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // SDL holds pad events back from a window without keyboard focus, and nothing focuses this one.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Shutting the library down first starts each test from a closed library, the state TearDown
    // leaves it in.
    kit::Lib::shutdown();
    backend = kit::backend::makeSdlBackend();
    backend->open({800, 480, 60, 0, kit::WindowFlags::RESIZABLE, "events"});
    listen();
    poll();  // whatever SDL says about the new window
  }
  void TearDown() override {
    // The back end is released before the library shuts down, the reverse of the order they were
    // set up in.
    backend.reset();
    kit::Lib::shutdown();
  }

  // Every listener writes the event's type and then the fields its describe function adds, so a
  // log line reads like "mouseDown 30 40".
  void listen() {
    auto add = [this](const char* type, auto describe) {
      stage.addEventListener(type, [this, describe](ev::Event& e) {
        std::ostringstream line;
        line << e.type;
        describe(e, line);
        log.push_back(line.str());
      });
    };
    auto key = [](ev::Event& e, std::ostream& o) { o << ' ' << static_cast<ev::KeyboardEvent&>(e).keyCode; };
    auto mouse = [](ev::Event& e, std::ostream& o) {
      auto& m = static_cast<ev::MouseEvent&>(e);
      o << ' ' << m.stageX << ' ' << m.stageY;
      if (m.type == ev::MouseEvent::MOUSE_WHEEL) o << ' ' << m.delta;
    };
    auto touch = [](ev::Event& e, std::ostream& o) {
      auto& t = static_cast<ev::TouchEvent&>(e);
      // A touch without a pressure is written as -1.
      o << ' ' << t.touchPointID << ' ' << t.stageX << ' ' << t.stageY << ' ' << t.pressure.value_or(-1);
    };
    auto pad = [](ev::Event& e, std::ostream& o) {
      auto& j = static_cast<ev::JoystickEvent&>(e);
      o << ' ' << j.device << ' ' << j.id;
      // Every axis of the pad is written, not only the one that moved.
      for (double a : j.axis) o << ' ' << a;
    };
    // Resize lines show the stage's size at the moment the listener runs, so they prove the stage
    // was updated before the event was sent.
    auto size = [this](ev::Event&, std::ostream& o) {
      o << ' ' << stage.stageWidth << ' ' << stage.stageHeight;
    };
    auto plain = [](ev::Event&, std::ostream&) {};
    for (auto type : {ev::KeyboardEvent::KEY_DOWN, ev::KeyboardEvent::KEY_UP}) add(type, key);
    for (auto type : {ev::MouseEvent::MOUSE_DOWN, ev::MouseEvent::MOUSE_UP, ev::MouseEvent::MOUSE_WHEEL})
      add(type, mouse);
    for (auto type : {ev::TouchEvent::TOUCH_BEGIN, ev::TouchEvent::TOUCH_END}) add(type, touch);
    for (auto type :
         {ev::JoystickEvent::AXIS_MOVE, ev::JoystickEvent::BUTTON_DOWN, ev::JoystickEvent::BUTTON_UP,
          ev::JoystickEvent::HAT_MOVE, ev::JoystickEvent::BALL_MOVE})
      add(type, pad);
    add(ev::Event::RESIZE, size);
    for (auto type : {ev::FocusEvent::FOCUS_IN, ev::FocusEvent::FOCUS_OUT, ev::Event::CLOSE})
      add(type, plain);
  }

  // The log is emptied first, so the result holds only this poll's events.
  Log poll() {
    log.clear();
    backend->pollEvents(stage);
    return log;
  }

  static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static void pushKey(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.key.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    // The state matches the type, as it does in SDL's own key events.
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    push(e);
  }
  static void pushButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.button.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    push(e);
  }
  static void pushWheel(int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event e{};
    e.wheel.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    e.wheel.direction = direction;
    push(e);
  }
  static void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y, float pressure = 1) {
    SDL_Event e{};
    e.tfinger.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = pressure;
    push(e);
  }
  static void pushWindow(Uint8 what, int w = 0, int h = 0) {
    SDL_Event e{};
    e.window.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = w;
    e.window.data2 = h;
    push(e);
  }

  std::unique_ptr<kit::backend::Backend> backend;
  kit::display::Stage stage{800, 480, 0, 60};
  Log log;
};

// A repeat (repeat set to 1) is delivered as another keyDown. F13 has no code and is dropped.
// Right shift gives the shared shift code 16.
TEST_F(SdlEvents, KeysWithRepeatsDeliveredAndUnnamedKeysDropped) {
  pushKey(SDL_KEYDOWN, SDLK_a);
  pushKey(SDL_KEYDOWN, SDLK_a, 1);
  pushKey(SDL_KEYDOWN, SDLK_F13);
  pushKey(SDL_KEYUP, SDLK_a);
  pushKey(SDL_KEYUP, SDLK_RSHIFT);
  EXPECT_EQ(poll(), (Log{"keyDown 65", "keyDown 65", "keyUp 65", "keyUp 16"}));
}

// The motion sets the pointer to 10,20, which every wheel line reports. Turns of 1 and of 4 both
// give 3, -2 gives -3, a flipped turn of 1 gives -3, and a turn of 0 gives nothing. Right and
// middle buttons give no event.
TEST_F(SdlEvents, LeftButtonOnlyAndTheWheelAtThreePerNotchPositiveUpwards) {
  SDL_Event motion{};
  motion.motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 10;
  motion.motion.y = 20;
  push(motion);
  pushWheel(1);
  pushWheel(4);
  pushWheel(-2);
  pushWheel(1, SDL_MOUSEWHEEL_FLIPPED);
  pushWheel(0);  // a sideways turn
  pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 50, 60);
  pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 51, 61);
  pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 40);
  pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 31, 41);
  EXPECT_EQ(poll(), (Log{"mouseWheel 10 20 3", "mouseWheel 10 20 3", "mouseWheel 10 20 -3",
                         "mouseWheel 10 20 -3", "mouseDown 30 40", "mouseUp 31 41"}));
  // The pointer follows motion and every button, heard or not.
  EXPECT_EQ(stage.mouseX, 31);
  EXPECT_EQ(stage.mouseY, 41);
}

// A size of 0 by 0 is still delivered as a resize.
TEST_F(SdlEvents, WindowSizeIsOnTheStageBeforeResizeAndFocusComesAndGoes) {
  pushWindow(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 400);
  pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  pushWindow(SDL_WINDOWEVENT_SIZE_CHANGED, 0, 0);
  EXPECT_EQ(poll(), (Log{"resize 640 400", "focusOut", "focusIn", "resize 0 0"}));
}

// Where no window manager keeps to the window's largest size, another client may make it any size: the
// window is made the largest it may be again, at once, and the stage hears of the size it is capped at.
TEST_F(SdlEvents, AWindowMadeLargerThanServedIsMadeSmallerAgainAndTheStageHearsTheCappedSize) {
  // The first ID below 1000 that names a window is taken; this fixture opens only one window.
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; !window && id < 1000; ++id) window = SDL_GetWindowFromID(id);
  ASSERT_NE(window, nullptr);
  int w = 0, h = 0;
  SDL_GetWindowMaximumSize(window, &w, &h);
  EXPECT_EQ(w, kit::backend::kMaxWindowWidth);
  EXPECT_EQ(h, kit::backend::kMaxWindowHeight);
  // The case table below is written for these limits, so a change to them fails at compile time.
  static_assert(kit::backend::kMaxWindowWidth == 4096 && kit::backend::kMaxWindowHeight == 2160);

  struct Case {
    int w, h;
    Log heard;
    int cappedW, cappedH;
  };
  const Case cases[] = {
      {16384, 16384, {"resize 4096 2160"}, 4096, 2160},
      {32767, 32767, {}, 4096, 2160},  // the stage has this size already
      {5000, 1000, {"resize 4096 1000"}, 4096, 1000},
      {1000, 3000, {"resize 1000 2160"}, 1000, 2160},
      {4096, 2160, {"resize 4096 2160"}, 4096, 2160},
      {1024, 768, {"resize 1024 768"}, 1024, 768},
  };
  // SDL itself keeps to the largest size it was told; told a larger one, it resizes as another client would.
  SDL_SetWindowMaximumSize(window, 32767, 32767);
  // 16384 by 16384 is cut to 4096 by 2160. 32767 by 32767 is cut to the same size, which the stage
  // already has, so nothing is heard. 5000 by 1000 is cut only in width, and 1000 by 3000 only in
  // height. Both the stage and the window itself must end at the capped size.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    SDL_SetWindowSize(window, c.w, c.h);
    EXPECT_EQ(poll(), c.heard);
    EXPECT_EQ(stage.stageWidth, c.cappedW);
    EXPECT_EQ(stage.stageHeight, c.cappedH);
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, c.cappedW);
    EXPECT_EQ(h, c.cappedH);
  }
}

// Positions are fractions of the stage: 0.5 and 0.25 of 800 by 480 give 400 and 120. Finger IDs
// 7001 and 7002 become 0 and 1, and after 7001 lifts, 7003 reuses 0.
TEST_F(SdlEvents, FingersAreNumberedFromZeroInStagePixels) {
  pushFinger(SDL_FINGERDOWN, 7001, 0.5f, 0.25f, 0.5f);
  pushFinger(SDL_FINGERDOWN, 7002, 0.0f, 1.0f);
  pushFinger(SDL_FINGERUP, 7001, 0.25f, 0.5f);
  pushFinger(SDL_FINGERDOWN, 7003, 1.0f, 0.0f);  // takes the number the first finger gave back
  pushFinger(SDL_FINGERUP, 7002, 0.0f, 1.0f);
  EXPECT_EQ(poll(), (Log{"touchBegin 0 400 120 0.5", "touchBegin 1 0 480 1", "touchEnd 0 200 240 1",
                         "touchBegin 0 800 0 1", "touchEnd 1 0 480 1"}));
}

// The key pushed after the quit is not delivered in that poll, and the library reports itself
// closed.
TEST_F(SdlEvents, CloseIsTheLastEventDelivered) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  pushKey(SDL_KEYDOWN, SDLK_a);
  EXPECT_EQ(poll(), Log{"close"});
  EXPECT_TRUE(kit::Lib::closed());
}

// The pad events of one poll apart from axis motion, and the last axis event: SDL may report an
// axis's resting value before its first move.
Log padSummary(const Log& log) {
  // Non-axis lines keep their order. Of the axis lines only the last is kept, prefixed with
  // "last", and nothing is added when there are none.
  Log out;
  std::string lastAxis;
  for (const auto& line : log) {
    if (line.rfind("axisMove", 0) == 0)
      lastAxis = line;
    else
      out.push_back(line);
  }
  if (!lastAxis.empty()) out.push_back("last " + lastAxis);
  return out;
}

TEST_F(SdlEvents, PadsAreNumberedAsTheyArriveAndReportEveryAxis) {
  // Virtual pads need the joystick subsystem, which the back end must already have started.
  ASSERT_NE(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
  // A game-controller pad with 2 axes, 4 buttons and 1 hat. The polls after attaching and after
  // opening drain the events those steps raise.
  const int first = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 1);
  ASSERT_GE(first, 0) << SDL_GetError();
  poll();
  SDL_Joystick* pad = SDL_JoystickOpen(first);
  ASSERT_NE(pad, nullptr);
  poll();

  SDL_Event ball{};
  ball.jball.type = SDL_JOYBALLMOTION;
  ball.jball.which = SDL_JoystickInstanceID(pad);
  ball.jball.ball = 2;
  push(ball);  // queued at once, ahead of what SDL reads from the pad during the poll
  // 32767 and -32768 are logged as 1 and -1.
  SDL_JoystickSetVirtualAxis(pad, 0, 32767);
  SDL_JoystickSetVirtualAxis(pad, 1, -32768);
  SDL_JoystickSetVirtualButton(pad, 3, SDL_PRESSED);
  SDL_JoystickSetVirtualHat(pad, 0, SDL_HAT_UP);
  EXPECT_EQ(padSummary(poll()),
            (Log{"ballMove 0 2", "buttonDown 0 3", "hatMove 0 0", "last axisMove 0 1 1 -1"}));
  SDL_JoystickSetVirtualAxis(pad, 0, 0);
  SDL_JoystickSetVirtualButton(pad, 3, SDL_RELEASED);
  // Moving axis 0 back to 0 logs both axes, with axis 1 still at -1; releasing button 3 gives
  // buttonUp.
  EXPECT_EQ(poll(), (Log{"axisMove 0 0 0 -1", "buttonUp 0 3"}));

  // A second pad is 1; when the first goes, the next to arrive takes 0.
  const int second = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 1, 1, 0);
  poll();
  SDL_Joystick* pad2 = SDL_JoystickOpen(second);
  SDL_JoystickSetVirtualButton(pad2, 0, SDL_PRESSED);
  // The second pad is device 1, and its single axis is reported as 0 alongside its button.
  EXPECT_EQ(padSummary(poll()), (Log{"buttonDown 1 0", "last axisMove 1 0 0"}));
  SDL_JoystickClose(pad);
  // Detaching the first pad frees number 0. The third pad, attached next, becomes 0 while the
  // second pad keeps 1.
  SDL_JoystickDetachVirtual(first);
  poll();
  const int third = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 1, 1, 0);
  poll();
  SDL_Joystick* pad3 = SDL_JoystickOpen(third);
  ASSERT_NE(pad3, nullptr);
  SDL_JoystickSetVirtualAxis(pad3, 0, 16384);
  SDL_JoystickSetVirtualButton(pad2, 0, SDL_RELEASED);
  // 16384 on the third pad is 16384 / 32767, logged as 0.500015.
  EXPECT_EQ(padSummary(poll()), (Log{"buttonUp 1 0", "last axisMove 0 0 0.500015"}));
  SDL_JoystickClose(pad3);
  SDL_JoystickClose(pad2);
}

}  // namespace
