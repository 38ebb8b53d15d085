// Scripted input turned into the same kit events the real window produces.
#include "kit/backend/headless/HeadlessBackend.hpp"

#include <cmath>

#include "kit/Lib.hpp"
#include "kit/display/Stage.hpp"
#include "kit/events/FocusEvent.hpp"
#include "kit/events/JoystickEvent.hpp"
#include "kit/events/KeyboardEvent.hpp"
#include "kit/events/MouseEvent.hpp"
#include "kit/events/TouchEvent.hpp"

namespace kit::backend {

namespace {
// Builds an event of type `E` from the arguments and dispatches it on the stage; the event lives
// only for that dispatch.
template <typename E, typename... Args>
void send(display::Stage& stage, Args&&... args) {
  E event(std::forward<Args>(args)...);
  stage.dispatchEvent(event);
}
}  // namespace

// No window: the request is only kept.
void HeadlessBackend::open(const WindowRequest& request) { window_ = request; }

// Queued inputs run in the order they were queued. Each is popped before it runs, so any input its
// listeners queue runs later in this same poll. Once a close has been requested, by `close` or by
// any listener, the remaining inputs are dropped, so nothing is dispatched after the close.
void HeadlessBackend::pollEvents(display::Stage& stage) {
  while (!pending_.empty()) {
    Input input = std::move(pending_.front());
    pending_.pop_front();
    input(stage);
    if (Lib::closed()) {
      pending_.clear();
      return;
    }
  }
}

// Each frame advances the virtual clock by one frame period, carrying the fraction. At 60 fps,
// three frames add 16, 17 and 17 ms (16.67, then 17.33, then 17.0 with the carry), 50 ms in all. A
// rate of zero, a negative rate or NaN counts as 60.
void HeadlessBackend::waitForNextFrame(double frameRate) {
  clockFraction_ += 1000.0 / (frameRate > 0 ? frameRate : 60.0);
  const double whole = std::floor(clockFraction_);
  clock_ += std::uint32_t(whole);
  clockFraction_ -= whole;
}

void HeadlessBackend::keyDown(int code) {
  pending_.push_back(
      [code](display::Stage& s) { send<events::KeyboardEvent>(s, events::KeyboardEvent::KEY_DOWN, code); });
}

void HeadlessBackend::keyUp(int code) {
  pending_.push_back(
      [code](display::Stage& s) { send<events::KeyboardEvent>(s, events::KeyboardEvent::KEY_UP, code); });
}

// A move only updates the pointer position; no event is dispatched.
void HeadlessBackend::mouseMove(double x, double y) {
  pending_.push_back([x, y](display::Stage& s) {
    s.mouseX = x;
    s.mouseY = y;
  });
}

// Only the left button dispatches MOUSE_DOWN; other buttons just update the pointer position.
void HeadlessBackend::mouseDown(double x, double y, Button button) {
  pending_.push_back([x, y, button](display::Stage& s) {
    s.mouseX = x;
    s.mouseY = y;
    if (button == Button::Left) send<events::MouseEvent>(s, events::MouseEvent::MOUSE_DOWN, x, y);
  });
}

void HeadlessBackend::mouseUp(double x, double y, Button button) {
  pending_.push_back([x, y, button](display::Stage& s) {
    s.mouseX = x;
    s.mouseY = y;
    if (button == Button::Left) send<events::MouseEvent>(s, events::MouseEvent::MOUSE_UP, x, y);
  });
}

// Queues a down and an up at the same point, which one poll runs in that order.
void HeadlessBackend::click(double x, double y) {
  mouseDown(x, y);
  mouseUp(x, y);
}

// The wheel event takes the pointer position current when it runs, so an earlier queued move
// applies to it.
void HeadlessBackend::wheel(int delta) {
  pending_.push_back([delta](display::Stage& s) {
    send<events::MouseEvent>(s, events::MouseEvent::MOUSE_WHEEL, s.mouseX, s.mouseY, delta);
  });
}

// Size and pressure are set on the event after it is constructed, before the dispatch.
void HeadlessBackend::touchBegin(int id, double x, double y, double sizeX, double sizeY,
                                 std::optional<double> pressure) {
  pending_.push_back([=](display::Stage& s) {
    events::TouchEvent t(events::TouchEvent::TOUCH_BEGIN, id, x, y);
    t.sizeX = sizeX;
    t.sizeY = sizeY;
    t.pressure = pressure;
    s.dispatchEvent(t);
  });
}

void HeadlessBackend::touchEnd(int id, double x, double y, double sizeX, double sizeY,
                               std::optional<double> pressure) {
  pending_.push_back([=](display::Stage& s) {
    events::TouchEvent t(events::TouchEvent::TOUCH_END, id, x, y);
    t.sizeX = sizeX;
    t.sizeY = sizeY;
    t.pressure = pressure;
    s.dispatchEvent(t);
  });
}

void HeadlessBackend::padAxis(int device, std::vector<double> axes) {
  pending_.push_back([device, axes = std::move(axes)](display::Stage& s) {
    send<events::JoystickEvent>(s, events::JoystickEvent::AXIS_MOVE, device, 0, axes);
  });
}

void HeadlessBackend::padButton(int device, int button, bool down) {
  pending_.push_back([=](display::Stage& s) {
    send<events::JoystickEvent>(
        s, down ? events::JoystickEvent::BUTTON_DOWN : events::JoystickEvent::BUTTON_UP, device, button);
  });
}

void HeadlessBackend::padHat(int device, int id) {
  pending_.push_back([=](display::Stage& s) {
    send<events::JoystickEvent>(s, events::JoystickEvent::HAT_MOVE, device, id);
  });
}

void HeadlessBackend::padBall(int device, int id) {
  pending_.push_back([=](display::Stage& s) {
    send<events::JoystickEvent>(s, events::JoystickEvent::BALL_MOVE, device, id);
  });
}

// The stage size is set before RESIZE is dispatched, so listeners read the new size.
void HeadlessBackend::resize(int width, int height) {
  pending_.push_back([width, height](display::Stage& s) {
    s.stageWidth = width;
    s.stageHeight = height;
    send<events::Event>(s, events::Event::RESIZE);
  });
}

void HeadlessBackend::focus(bool gained) {
  pending_.push_back([gained](display::Stage& s) {
    send<events::FocusEvent>(s, gained ? events::FocusEvent::FOCUS_IN : events::FocusEvent::FOCUS_OUT);
  });
}

// CLOSE is dispatched before the close is requested, so its listeners run, and the poll then drops
// any inputs queued after it.
void HeadlessBackend::close() {
  pending_.push_back([](display::Stage& s) {
    send<events::Event>(s, events::Event::CLOSE);
    Lib::requestClose();
  });
}

// Setting the current state again changes nothing. Entering full screen saves the windowed size,
// which leaving full screen restores.
void HeadlessBackend::setFullScreen(bool on, display::Stage& stage) {
  if (on == fullScreen_) return;
  fullScreen_ = on;
  if (on) {
    windowedW_ = stage.stageWidth;
    windowedH_ = stage.stageHeight;
  }
  stage.stageWidth = on ? displayW_ : windowedW_;
  stage.stageHeight = on ? displayH_ : windowedH_;
}

// A path set on this back end wins; otherwise the shared lookup, which gives an empty string when
// it fails.
std::string HeadlessBackend::executablePath() {
  return executablePath_.empty() ? Backend::executablePath() : executablePath_;
}

}  // namespace kit::backend
