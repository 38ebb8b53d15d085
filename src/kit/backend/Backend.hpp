// The narrow seam between the kit and what runs it: a real window (SDL) or none (headless, for tests).
#pragma once

#include <cstdint>
#include <string>

namespace kit::display {
class BitmapData;
class Stage;
}  // namespace kit::display

namespace kit::backend {

struct WindowRequest {
  int width = 0;
  int height = 0;
  double frameRate = 60;
  std::uint32_t color = 0;
  int flags = 0;
  std::string title;
};

class Backend {
 public:
  virtual ~Backend() = default;

  virtual void open(const WindowRequest& request) = 0;
  // Milliseconds from a fixed origin, never decreasing.
  virtual std::uint32_t ticks() = 0;
  // Turns pending system events into kit events and dispatches them on `stage` in arrival order,
  // keeping the pointer position and the stage size current.
  virtual void pollEvents(display::Stage& stage) = 0;
  virtual void present(const display::BitmapData& frame) = 0;
  // Sleeps until the next frame is due.
  virtual void waitForNextFrame(double frameRate) = 0;
  // True when the back end runs frames itself until the window closes; false when the caller steps them.
  virtual bool drivesLoop() const = 0;
  virtual void setFullScreen(bool on, display::Stage& stage) = 0;
  virtual void setCursorVisible(bool visible) = 0;
  // The running program's full path.
  virtual std::string executablePath();
  // Shows an error that ended the program: a system message box where there is a display. True when
  // the player saw it; false when it could only be written out.
  virtual bool showError(const std::string& text) = 0;
};

}  // namespace kit::backend
