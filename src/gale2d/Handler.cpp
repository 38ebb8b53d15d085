// Handler construction, the colour helpers and the frame loop.
#include "gale2d/Handler.hpp"

#include <cmath>

#include "gale2d/Gale.hpp"
#include "gale2d/utils/Cursor.hpp"
#include "gale2d/utils/GaleAudio.hpp"
#include "gale2d/utils/GaleEvent.hpp"
#include "gale2d/utils/GaleFilesystem.hpp"
#include "gale2d/utils/GaleFont.hpp"
#include "gale2d/utils/GaleGraphics.hpp"
#include "gale2d/utils/GaleImage.hpp"
#include "gale2d/utils/GaleJoystick.hpp"
#include "gale2d/utils/GaleKeyboard.hpp"
#include "gale2d/utils/GaleMath.hpp"
#include "gale2d/utils/GaleMouse.hpp"
#include "gale2d/utils/GalePhysics.hpp"
#include "gale2d/utils/GaleSound.hpp"
#include "gale2d/utils/GaleSystem.hpp"
#include "gale2d/utils/GaleThread.hpp"
#include "gale2d/utils/GaleTimer.hpp"
#include "gale2d/utils/GaleTouch.hpp"
#include "gale2d/utils/GaleWindow.hpp"
#include "gale2d/utils/Image.hpp"
#include "gale2d/utils/Joystick.hpp"
#include "kit/Lib.hpp"
#include "kit/display/Stage.hpp"
#include "kit/events/AccelerometerEvent.hpp"
#include "kit/events/FocusEvent.hpp"
#include "kit/events/JoystickEvent.hpp"
#include "kit/events/KeyboardEvent.hpp"
#include "kit/events/MouseEvent.hpp"
#include "kit/events/TouchEvent.hpp"
#include "kit/sensors/Accelerometer.hpp"

namespace gale2d {

// Four pad records and four joystick objects are made for the indices 0 to 3, so joysticks[i] and
// realJoysticks[i] always describe the same pad. _joy is a separate object for index 0, not the
// one held in realJoysticks[0].
Handler::Handler() {
  _joy = std::make_shared<utils::Joystick>(0);
  for (int i = 0; i < 4; ++i) {
    joysticks.emplace_back();
    realJoysticks.push_back(std::make_shared<utils::Joystick>(i));
  }
}

// The constructor is protected, so make_shared cannot reach it and plain new is used. setUp calls
// shared_from_this, which needs an owning shared_ptr to exist already, so it cannot run inside the
// constructor.
std::shared_ptr<Handler> Handler::create() {
  std::shared_ptr<Handler> h(new Handler());
  h->setUp();
  return h;
}

void Handler::setUp() {
  // This runs first, so the handler is on the stage before any later step here or in
  // registerListeners reads stage().
  kit::Lib::current()->stage()->addChild(shared_from_this());

  // The modules must exist before registerListeners, which asks Gale::system about the
  // accelerometer. onEnterFrame also relies on Gale::graphics.
  Gale::audio = std::make_shared<utils::GaleAudio>();
  Gale::event = std::make_shared<utils::GaleEvent>();
  Gale::filesystem = std::make_shared<utils::GaleFilesystem>();
  Gale::font = std::make_shared<utils::GaleFont>();
  Gale::graphics = std::make_shared<utils::GaleGraphics>();
  Gale::image = std::make_shared<utils::GaleImage>();
  Gale::joystick = std::make_shared<utils::GaleJoystick>();
  Gale::keyboard = std::make_shared<utils::GaleKeyboard>();
  Gale::math = std::make_shared<utils::GaleMath>();
  Gale::mouse = std::make_shared<utils::GaleMouse>();
  Gale::physics = std::make_shared<utils::GalePhysics>();
  Gale::sound = std::make_shared<utils::GaleSound>();
  Gale::system = std::make_shared<utils::GaleSystem>();
  Gale::thread = std::make_shared<utils::GaleThread>();
  Gale::timer = std::make_shared<utils::GaleTimer>();
  Gale::touch = std::make_shared<utils::GaleTouch>();
  Gale::window = std::make_shared<utils::GaleWindow>();

  // One flag for each key code from 0 to 254. Higher codes lengthen the list when they are first
  // written.
  keys.assign(255, false);
  registerListeners();

  // Drawing starts in opaque white on opaque black.
  color = std::make_shared<Color>(Color{255, 255, 255, 255});
  bgColor = std::make_shared<Color>(Color{0, 0, 0, 255});
  kit::display::Stage* s = stage();
  // The canvas matches the stage size at this moment. onResize replaces it with a new one whenever
  // the stage is resized.
  canvas = std::make_shared<kit::display::BitmapData>(s->stageWidth, s->stageHeight, true, 0);
  bitmap = std::make_shared<kit::display::Bitmap>(canvas, kit::display::PixelSnapping::AUTO, false);
  addChild(bitmap);
}

void Handler::registerListeners() {
  using namespace kit::events;
  // Each listener captures the raw this pointer, so no registered listener may fire after the
  // handler is destroyed.
  auto bind = [this](void (Handler::*action)(Event&)) {
    return [this, action](Event& e) { (this->*action)(e); };
  };
  // Only the frame tick is heard on the handler itself. Every input and window event is heard on
  // the stage.
  addEventListener(Event::ENTER_FRAME, bind(&Handler::onEnterFrame));
  kit::display::Stage* s = stage();
  s->addEventListener(KeyboardEvent::KEY_DOWN, bind(&Handler::onKeyDown));
  s->addEventListener(KeyboardEvent::KEY_UP, bind(&Handler::onKeyUp));
  s->addEventListener(MouseEvent::MOUSE_DOWN, bind(&Handler::onMouseDown));
  s->addEventListener(MouseEvent::MOUSE_UP, bind(&Handler::onMouseUp));
  s->addEventListener(MouseEvent::MOUSE_WHEEL, bind(&Handler::onMouseWheel));
  s->addEventListener(TouchEvent::TOUCH_BEGIN, bind(&Handler::onTouchBegin));
  s->addEventListener(TouchEvent::TOUCH_END, bind(&Handler::onTouchEnd));
  if (Gale::system->isAccelerometerSupported()) {
    // The member keeps the sensor object alive for as long as its listener is needed.
    accelerometer_ = std::make_shared<kit::sensors::Accelerometer>();
    accelerometer_->addEventListener(AccelerometerEvent::UPDATE, bind(&Handler::onAccelerometer));
  }
  s->addEventListener(JoystickEvent::AXIS_MOVE, bind(&Handler::onPadAxis));
  s->addEventListener(JoystickEvent::BUTTON_DOWN, bind(&Handler::onPadButtonDown));
  s->addEventListener(JoystickEvent::BUTTON_UP, bind(&Handler::onPadButtonUp));
  s->addEventListener(JoystickEvent::HAT_MOVE, bind(&Handler::onPadHat));
  s->addEventListener(JoystickEvent::BALL_MOVE, bind(&Handler::onPadBall));
  s->addEventListener(Event::RESIZE, bind(&Handler::onResize));
  s->addEventListener(FocusEvent::FOCUS_IN, bind(&Handler::onFocusIn));
  s->addEventListener(FocusEvent::FOCUS_OUT, bind(&Handler::onFocusOut));
  s->addEventListener(Event::CLOSE, bind(&Handler::onClose));
}

std::int32_t Handler::rgb(std::int32_t r, std::int32_t g, std::int32_t b) const {
  // Each channel keeps only its low 8 bits, so 256 becomes 0 and -1 becomes 255. For example,
  // rgb(255, 128, 0) = 0xFF8000 = 16744448.
  return ((r & 255) << 16) | ((g & 255) << 8) | (b & 255);
}

std::int32_t Handler::rgba(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t a) const {
  // Alpha is shifted as unsigned so that a value of 128 or more never overflows a signed shift.
  // The result then reads back as negative: rgba(0, 0, 0, 255) = 0xFF000000 = -16777216.
  return std::int32_t(std::uint32_t(a & 255) << 24) | rgb(r, g, b);
}

std::int32_t Handler::sign(double x) const {
  // -0.0 compares equal to 0 and gives 0. NaN fails both tests and gives 1.
  if (x == 0) return 0;
  if (x < 0) return -1;
  return 1;
}

namespace {

// A component's integer part once limited to 0..255 as setColor limits it. A record changed in place
// can hold anything, and a NaN, which the limit lets through, would have no integer part at all: it is 0.
std::int32_t wholeComponent(double v) {
  if (std::isnan(v)) return 0;
  return std::int32_t(Gale::clamp(v, 0, 255));
}

}  // namespace

std::int32_t Handler::get_intColor() const {
  // Alpha is ignored. The default white gives 0xFFFFFF = 16777215.
  return rgb(wholeComponent(color->r), wholeComponent(color->g), wholeComponent(color->b));
}

std::int32_t Handler::get_intBgColor() const {
  // The default black gives 0.
  return rgb(wholeComponent(bgColor->r), wholeComponent(bgColor->g), wholeComponent(bgColor->b));
}

void Handler::onEnterFrame(kit::events::Event&) {
  const std::int32_t t = kit::Lib::getTimer();
  // The count wraps (at 2^31 as a signed number, 2^32 as the clock's own): the difference is taken modulo
  // 2^32, where it is always right for a clock that never goes back.
  dt = double(std::uint32_t(t) - std::uint32_t(_timer)) * 0.001;
  _timer = t;
  // update always runs before draw. Without a draw callback nothing is cleared and no cursor is
  // painted, but endFrame still runs.
  if (Gale::update) Gale::update(dt);
  if (Gale::draw) {
    Gale::graphics->clear();
    // The colour is reset to the handler's colour every frame, so each draw starts from it
    // whatever the last frame left set.
    Gale::graphics->setColor(color->r, color->g, color->b, color->a);
    Gale::draw();

    if (cursor) {
      const auto& image = cursor->_image;
      kit::display::Stage* s = stage();
      // The cursor image is drawn even if it is null. The pixel copy below is guarded separately.
      Gale::graphics->draw(image, s->mouseX, s->mouseY);
      // This clears the sprite's own graphics member, not the Gale::graphics module used on the
      // lines above.
      graphics->clear();
      if (image && image->_bitmapData) {
        _rect.width = image->_bitmapData->width();
        _rect.height = image->_bitmapData->height();
        // The copy covers the whole image. The origin of _rect and _point is not set here, so they
        // keep whatever values they already hold.
        canvas->copyPixels(*image->_bitmapData, _rect, _point);
      }
    }
  }
  // This runs every frame, whether or not a draw callback is set.
  if (Gale::graphics) Gale::graphics->endFrame();
}

}  // namespace gale2d
