// SDL's mouse, keyboard, touch and pad events as the kit's events, in the order they came.
#include "kit/backend/sdl/SdlInput.hpp"

#include <algorithm>
#include <cstddef>

#include "kit/backend/sdl/SdlKeys.hpp"
#include "kit/display/Stage.hpp"
#include "kit/events/JoystickEvent.hpp"
#include "kit/events/KeyboardEvent.hpp"
#include "kit/events/MouseEvent.hpp"
#include "kit/events/TouchEvent.hpp"

namespace kit::backend {

namespace {

// An SDL axis reading as a value from -1 to 1.
double axisValue(Sint16 raw) { return raw < 0 ? raw / 32768.0 : raw / 32767.0; }

// One wheel notch is worth this much delta, whichever way and however fast the wheel turns.
constexpr int kWheelDeltaPerNotch = 3;

}  // namespace

void SdlInput::startPads() { padsStarted_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0; }

void SdlInput::stop() {
  pads_.clear();
  if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  padsStarted_ = false;
}

void SdlInput::event(const SDL_Event& e, display::Stage& stage) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      stage.mouseX = e.motion.x;
      stage.mouseY = e.motion.y;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      stage.mouseX = e.button.x;
      stage.mouseY = e.button.y;
      if (e.button.button != SDL_BUTTON_LEFT) break;
      events::MouseEvent m(
          e.type == SDL_MOUSEBUTTONDOWN ? events::MouseEvent::MOUSE_DOWN : events::MouseEvent::MOUSE_UP,
          e.button.x, e.button.y);
      stage.dispatchEvent(m);
      break;
    }
    case SDL_MOUSEWHEEL: {
      int notches = e.wheel.y;
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      if (notches == 0) break;
      events::MouseEvent m(events::MouseEvent::MOUSE_WHEEL, stage.mouseX, stage.mouseY,
                           notches > 0 ? kWheelDeltaPerNotch : -kWheelDeltaPerNotch);
      stage.dispatchEvent(m);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Repeats are delivered too: the framework tells them apart itself.
      const int code = keyCodeFromSdl(e.key.keysym.sym, e.key.keysym.scancode);
      if (code == 0) break;
      events::KeyboardEvent k(
          e.type == SDL_KEYDOWN ? events::KeyboardEvent::KEY_DOWN : events::KeyboardEvent::KEY_UP, code);
      stage.dispatchEvent(k);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
      fingerEvent(e.tfinger, stage);
      break;
    case SDL_JOYDEVICEADDED:
      padAdded(e.jdevice.which);
      break;
    case SDL_JOYDEVICEREMOVED:
      padRemoved(e.jdevice.which);
      break;
    case SDL_JOYAXISMOTION:
      padAxis(e.jaxis, stage);
      break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      padEvent(
          stage,
          e.type == SDL_JOYBUTTONDOWN ? events::JoystickEvent::BUTTON_DOWN : events::JoystickEvent::BUTTON_UP,
          e.jbutton.which, e.jbutton.button);
      break;
    case SDL_JOYHATMOTION:
      padEvent(stage, events::JoystickEvent::HAT_MOVE, e.jhat.which, e.jhat.hat);
      break;
    case SDL_JOYBALLMOTION:
      padEvent(stage, events::JoystickEvent::BALL_MOVE, e.jball.which, e.jball.ball);
      break;
    default:
      break;
  }
}

// A finger's number is its place among the fingers down, so the first finger is touch point 0.
void SdlInput::fingerEvent(const SDL_TouchFingerEvent& f, display::Stage& stage) {
  const std::pair<SDL_TouchID, SDL_FingerID> key{f.touchId, f.fingerId};
  int id = fingers_.find(key);
  if (f.type == SDL_FINGERDOWN) {
    if (id < 0) id = fingers_.take(key);
  } else {
    // A lift whose press was never seen (it began before the window opened) still reports a number.
    if (id < 0) id = fingers_.take(key);
    fingers_.release(id);
  }
  // SDL gives positions as fractions of the window, and stage pixels are window pixels.
  events::TouchEvent t(
      f.type == SDL_FINGERDOWN ? events::TouchEvent::TOUCH_BEGIN : events::TouchEvent::TOUCH_END, id,
      double(f.x) * stage.stageWidth, double(f.y) * stage.stageHeight);
  t.sizeX = 1;
  t.sizeY = 1;
  t.pressure = double(f.pressure);
  stage.dispatchEvent(t);
}

void SdlInput::padAdded(int deviceIndex) {
  std::unique_ptr<SDL_Joystick, JoystickCloser> joystick(SDL_JoystickOpen(deviceIndex));
  if (!joystick) return;
  const SDL_JoystickID instance = SDL_JoystickInstanceID(joystick.get());
  if (padNumbers_.find(instance) >= 0) return;  // already open
  padNumbers_.take(instance);
  std::vector<double> axes(std::size_t(std::max(0, SDL_JoystickNumAxes(joystick.get()))));
  for (std::size_t i = 0; i < axes.size(); ++i)
    axes[i] = axisValue(SDL_JoystickGetAxis(joystick.get(), int(i)));
  pads_.push_back({instance, std::move(joystick), std::move(axes)});
}

void SdlInput::padRemoved(SDL_JoystickID instance) {
  padNumbers_.release(padNumbers_.find(instance));
  std::erase_if(pads_, [instance](const Pad& p) { return p.instance == instance; });
}

// The event carries every axis of the pad, as the framework reports each of them; each axis keeps
// the value of its latest event, so a burst of motion reads in the order it happened.
void SdlInput::padAxis(const SDL_JoyAxisEvent& a, display::Stage& stage) {
  const int device = padNumbers_.find(a.which);
  auto pad = std::find_if(pads_.begin(), pads_.end(), [&a](const Pad& p) { return p.instance == a.which; });
  if (device < 0 || pad == pads_.end()) return;
  if (a.axis >= pad->axes.size()) pad->axes.resize(std::size_t(a.axis) + 1, 0.0);
  pad->axes[a.axis] = axisValue(a.value);
  events::JoystickEvent j(events::JoystickEvent::AXIS_MOVE, device, a.axis, pad->axes);
  stage.dispatchEvent(j);
}

void SdlInput::padEvent(display::Stage& stage, const char* type, SDL_JoystickID instance, int id) {
  const int device = padNumbers_.find(instance);
  if (device < 0) return;
  events::JoystickEvent j(type, device, id);
  stage.dispatchEvent(j);
}

}  // namespace kit::backend
