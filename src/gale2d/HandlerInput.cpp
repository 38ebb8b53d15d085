// The handler's input and window actions: kit events turned into input state and game callbacks.
#include <cctype>
#include <cmath>
#include <cstdint>

#include "gale2d/Gale.hpp"
#include "gale2d/Handler.hpp"
#include "gale2d/utils/GaleKeyboard.hpp"
#include "gale2d/utils/GaleTouch.hpp"
#include "gale2d/utils/Joystick.hpp"
#include "kit/Lib.hpp"
#include "kit/display/Stage.hpp"
#include "kit/events/AccelerometerEvent.hpp"
#include "kit/events/JoystickEvent.hpp"
#include "kit/events/KeyboardEvent.hpp"
#include "kit/events/MouseEvent.hpp"
#include "kit/events/TouchEvent.hpp"

namespace gale2d {

using utils::GaleKeyboard;

namespace {

// Writing a flag past the end lengthens the list up to that index, as the flag list grows on demand.
template <typename T>
void setGrowing(std::vector<T>& list, std::int32_t index, T value) {
  // Negative indices are dropped. Writing index 300 into the 255 key flags, for example, makes the
  // list 301 long and fills 255 to 299 with T{}.
  if (index < 0) return;
  if (std::size_t(index) >= list.size()) list.resize(std::size_t(index) + 1, T{});
  list[std::size_t(index)] = value;
}

bool flagAt(const std::vector<bool>& list, std::int32_t index) {
  // Reading never grows the list. A negative or out-of-range index reads as false.
  return index >= 0 && std::size_t(index) < list.size() && list[std::size_t(index)];
}

std::string upper(std::string s) {
  // The cast to unsigned char keeps toupper defined for negative char values.
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Pads are the devices 0 to 3; anything else has no record and is ignored.
bool knownPad(std::int32_t device) { return device >= 0 && device < 4; }

// The nearest integer, halves upwards. Readings are -1 to 1, but a broken one must not be undefined
// behaviour: NaN counts as 0 and anything beyond the integer range is held at its end.
std::int32_t roundAxis(double value) {
  // The +0.5 and floor make halves round upwards: 0.5 gives 1, -0.5 gives 0, and -0.6 gives -1.
  const double r = std::floor(value + 0.5);
  if (std::isnan(r)) return 0;
  if (r <= double(INT32_MIN)) return INT32_MIN;
  if (r >= double(INT32_MAX)) return INT32_MAX;
  return std::int32_t(r);
}

}  // namespace

void Handler::onKeyDown(kit::events::Event& event) {
  const int code = static_cast<kit::events::KeyboardEvent&>(event).keyCode;
  // The flag is read before it is set, so auto-repeated key-downs fire keypressed only once, on
  // the change from up to down.
  if (!flagAt(keys, code) && Gale::keypressed) Gale::keypressed(GaleKeyboard::toChar(code), false);
  setGrowing(keys, code, true);
  if (Gale::keyboard->_textInput) {
    std::string text = GaleKeyboard::toChar(code);
    // Only the left shift key upper-cases the text. Of the shift key's own text, only the
    // upper-case "LSHIFT" is held back from textinput.
    if (Gale::keyboard->isDown("lshift")) text = upper(text);
    if (text != "LSHIFT" && Gale::textinput) Gale::textinput(text);
  }
}

void Handler::onKeyUp(kit::events::Event& event) {
  const int code = static_cast<kit::events::KeyboardEvent&>(event).keyCode;
  // keyreleased fires only for a key that was recorded as down. The flag is cleared afterwards.
  if (flagAt(keys, code) && Gale::keyreleased) Gale::keyreleased(GaleKeyboard::toChar(code));
  setGrowing(keys, code, false);
}

void Handler::onMouseDown(kit::events::Event& event) {
  auto& m = static_cast<kit::events::MouseEvent&>(event);
  // Every press is reported as the left button "l". A second press without a release in between
  // does not fire again.
  if (!mouseLeftPressed && Gale::mousepressed) Gale::mousepressed(m.stageX, m.stageY, "l");
  mouseLeftPressed = true;
}

void Handler::onMouseUp(kit::events::Event& event) {
  auto& m = static_cast<kit::events::MouseEvent&>(event);
  if (mouseLeftPressed && Gale::mousereleased) Gale::mousereleased(m.stageX, m.stageY, "l");
  mouseLeftPressed = false;
}

void Handler::onMouseWheel(kit::events::Event& event) {
  auto& m = static_cast<kit::events::MouseEvent&>(event);
  // The event fires only when the delta differs from the last one, so two scrolls of equal delta
  // in a row fire once. A pressed and released pair is sent each time. Any delta that is not
  // positive, including a change back to 0, is named "wd".
  if (m.delta != mouseWheel) {
    const std::string name = sign(m.delta) == 1 ? "wu" : "wd";
    if (Gale::mousepressed) Gale::mousepressed(m.stageX, m.stageY, name);
    if (Gale::mousereleased) Gale::mousereleased(m.stageX, m.stageY, name);
  }
  mouseWheel = m.delta;
}

void Handler::touchChanged(kit::events::Event& event, bool down) {
  auto& t = static_cast<kit::events::TouchEvent&>(event);
  auto& list = Gale::touch->_list;
  // Only IDs that already have a slot in the touch list are handled. Any other ID is ignored.
  if (t.touchPointID < 0 || std::size_t(t.touchPointID) >= list.size()) return;
  const auto& point = list[std::size_t(t.touchPointID)];
  point->_x = t.stageX;
  point->_y = t.stageY;
  // A touch with no pressure reading counts as full pressure, 1.0.
  point->_pressure = t.pressure.value_or(1.0);
  point->_sizeX = t.sizeX;
  point->_sizeY = t.sizeY;
  point->_isDown = down;
  if (down) {
    // The callback runs before the count changes, so it sees the count from before this touch.
    if (Gale::touchpressed) Gale::touchpressed(t.stageX, t.stageY, point);
    ++Gale::touch->_count;
  } else {
    if (Gale::touchreleased) Gale::touchreleased(t.stageX, t.stageY, point);
    --Gale::touch->_count;
  }
}

void Handler::onTouchBegin(kit::events::Event& event) { touchChanged(event, true); }
void Handler::onTouchEnd(kit::events::Event& event) { touchChanged(event, false); }

void Handler::onAccelerometer(kit::events::Event& event) {
  auto& a = static_cast<kit::events::AccelerometerEvent&>(event);
  // Readings are forwarded unchanged. Nothing is stored.
  if (Gale::accelerometerupdate) Gale::accelerometerupdate(a.accelerationX, a.accelerationY, a.accelerationZ);
}

void Handler::onPadAxis(kit::events::Event& event) {
  auto& p = static_cast<kit::events::JoystickEvent&>(event);
  if (!knownPad(p.device)) return;
  for (std::size_t i = 0; i < p.axis.size(); ++i) {
    // Each axis is rounded once. The same value goes to the callback and into the pad record,
    // whose axis list grows when a pad has more than 4 axes.
    const std::int32_t v = roundAxis(p.axis[i]);
    if (Gale::joystickaxis)
      Gale::joystickaxis(realJoysticks[std::size_t(p.device)], std::int32_t(i), v, p.device);
    setGrowing(joysticks[std::size_t(p.device)].axes, std::int32_t(i), v);
  }
}

void Handler::padButton(kit::events::Event& event, bool down) {
  auto& p = static_cast<kit::events::JoystickEvent&>(event);
  if (!knownPad(p.device)) return;
  // Unlike keys, there is no check for a change of state: every button event fires its callback,
  // even for an id that setGrowing then drops for being negative.
  auto& callback = down ? Gale::joystickpressed : Gale::joystickreleased;
  if (callback) callback(realJoysticks[std::size_t(p.device)], p.id);
  setGrowing(joysticks[std::size_t(p.device)].buttons, p.id, down);
}

void Handler::onPadButtonDown(kit::events::Event& event) { padButton(event, true); }
void Handler::onPadButtonUp(kit::events::Event& event) { padButton(event, false); }

void Handler::onPadHat(kit::events::Event& event) {
  // Hat events are only traced. No pad state changes.
  kit::Lib::trace(static_cast<kit::events::JoystickEvent&>(event).id);
}

void Handler::onPadBall(kit::events::Event& event) {
  // Ball events are only traced as well.
  kit::Lib::trace("ball: " + std::to_string(static_cast<kit::events::JoystickEvent&>(event).id));
}

void Handler::onResize(kit::events::Event&) {
  kit::display::Stage* s = stage();
  // The new canvas starts blank, so nothing drawn before the resize carries over. Anything still
  // holding the old canvas keeps the old one.
  canvas = std::make_shared<kit::display::BitmapData>(s->stageWidth, s->stageHeight);
  bitmap->bitmapData = canvas;
  if (Gale::resize) Gale::resize(s->stageWidth, s->stageHeight);
}

void Handler::onFocusIn(kit::events::Event&) {
  // The callback runs before hasFocus changes, so it still sees the previous value.
  if (Gale::focus) Gale::focus(true);
  hasFocus = true;
}

void Handler::onFocusOut(kit::events::Event&) {
  if (Gale::focus) Gale::focus(false);
  hasFocus = false;
}

void Handler::onClose(kit::events::Event&) {
  // Only the game's quit callback runs here. Unlike GaleEvent::quit, this does not end the
  // process.
  if (Gale::quit) Gale::quit();
}

}  // namespace gale2d
