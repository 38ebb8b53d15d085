// The framework's one display object: owns the canvas, the colours and all input state, and runs the
// frame loop that calls the game's update and draw.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gale2d/Color.hpp"
#include "gale2d/PadRecord.hpp"
#include "kit/display/Bitmap.hpp"
#include "kit/display/BitmapData.hpp"
#include "kit/display/Sprite.hpp"
#include "kit/geom/Point.hpp"
#include "kit/geom/Rectangle.hpp"

namespace kit::events {
class Event;
}
namespace kit::sensors {
class Accelerometer;
}

namespace gale2d {

namespace utils {
class Cursor;
class Joystick;
}  // namespace utils

class Handler : public kit::display::Sprite {
 public:
  // Builds the handler, puts it on the stage, creates the modules and registers its listeners.
  static std::shared_ptr<Handler> create();

  virtual std::int32_t rgb(std::int32_t r, std::int32_t g, std::int32_t b) const;
  virtual std::int32_t rgba(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t a) const;
  virtual std::int32_t sign(double x) const;
  virtual std::int32_t get_intColor() const;
  virtual std::int32_t get_intBgColor() const;

  std::shared_ptr<Color> color;
  std::shared_ptr<Color> bgColor;
  std::shared_ptr<kit::display::BitmapData> canvas;
  std::shared_ptr<kit::display::Bitmap> bitmap;
  std::vector<bool> keys;
  bool mouseLeftPressed = false;
  bool mouseRightPressed = false;
  bool mouseMiddlePressed = false;
  std::int32_t mouseWheel = 0;
  double dt = 0;
  bool hasFocus = true;
  std::shared_ptr<utils::Cursor> cursor;
  std::vector<PadRecord> joysticks;
  std::vector<std::shared_ptr<utils::Joystick>> realJoysticks;
  std::int32_t fps = 0;
  std::int32_t _timer = 0;
  kit::geom::Rectangle _rect;
  kit::geom::Point _point;
  std::shared_ptr<utils::Joystick> _joy;

  // The frame loop: update, then clear, colour, draw and cursor.
  void onEnterFrame(kit::events::Event& event);

  // Input and window actions, one per kit event.
  void onKeyDown(kit::events::Event& event);
  void onKeyUp(kit::events::Event& event);
  void onMouseDown(kit::events::Event& event);
  void onMouseUp(kit::events::Event& event);
  void onMouseWheel(kit::events::Event& event);
  void onTouchBegin(kit::events::Event& event);
  void onTouchEnd(kit::events::Event& event);
  void onAccelerometer(kit::events::Event& event);
  void onPadAxis(kit::events::Event& event);
  void onPadButtonDown(kit::events::Event& event);
  void onPadButtonUp(kit::events::Event& event);
  void onPadHat(kit::events::Event& event);
  void onPadBall(kit::events::Event& event);
  void onResize(kit::events::Event& event);
  void onFocusIn(kit::events::Event& event);
  void onFocusOut(kit::events::Event& event);
  void onClose(kit::events::Event& event);

 protected:
  Handler();

 private:
  void setUp();
  void registerListeners();
  void touchChanged(kit::events::Event& event, bool down);
  void padButton(kit::events::Event& event, bool down);

  std::shared_ptr<kit::sensors::Accelerometer> accelerometer_;
};

}  // namespace gale2d
