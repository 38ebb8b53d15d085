// No window and no device: a virtual clock, scripted input and frames stepped by the caller.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/backend/Backend.hpp"

namespace kit::backend {

class HeadlessBackend final : public Backend {
 public:
  enum class Button { Left, Right, Middle };

  // The virtual clock; each waited frame moves it on by one frame's length.
  void setClock(std::uint32_t ms) { clock_ = ms; }
  void advanceClock(std::uint32_t ms) { clock_ += ms; }

  // Input is queued and delivered, in order, at the start of the next frame.
  void keyDown(int keyCode);
  void keyUp(int keyCode);
  void mouseMove(double x, double y);
  void mouseDown(double x, double y, Button button = Button::Left);
  void mouseUp(double x, double y, Button button = Button::Left);
  void click(double x, double y);
  void wheel(int delta);
  // A touch without a pressure reading leaves the event's pressure unset.
  void touchBegin(int id, double x, double y, double sizeX = 1, double sizeY = 1,
                  std::optional<double> pressure = std::nullopt);
  void touchEnd(int id, double x, double y, double sizeX = 1, double sizeY = 1,
                std::optional<double> pressure = std::nullopt);
  void padAxis(int device, std::vector<double> axes);
  void padButton(int device, int button, bool down);
  void padHat(int device, int id);
  void padBall(int device, int id);
  void resize(int width, int height);
  void focus(bool gained);
  void close();

  // Whatever the program asked of the window.
  bool fullScreen() const { return fullScreen_; }
  bool cursorVisible() const { return cursorVisible_; }
  int presentedFrames() const { return presented_; }
  const std::vector<std::string>& errors() const { return errors_; }
  // The path the program is told it runs from; empty means the real one.
  void setExecutablePath(std::string path) { executablePath_ = std::move(path); }
  // The screen size full screen switches to; leaving full screen gives back the window's size.
  void setDisplaySize(int width, int height) {
    displayW_ = width;
    displayH_ = height;
  }

  void open(const WindowRequest& request) override;
  std::uint32_t ticks() override { return clock_; }
  void pollEvents(display::Stage& stage) override;
  void present(const display::BitmapData&) override { ++presented_; }
  void waitForNextFrame(double frameRate) override;
  bool drivesLoop() const override { return false; }
  void setFullScreen(bool on, display::Stage& stage) override;
  void setCursorVisible(bool visible) override { cursorVisible_ = visible; }
  std::string executablePath() override;
  bool showError(const std::string& text) override {
    errors_.push_back(text);
    return true;
  }

 private:
  using Input = std::function<void(display::Stage&)>;

  std::uint32_t clock_ = 0;
  double clockFraction_ = 0;
  std::deque<Input> pending_;
  WindowRequest window_;
  int windowedW_ = 0;
  int windowedH_ = 0;
  int displayW_ = 1920;
  int displayH_ = 1080;
  bool fullScreen_ = false;
  bool cursorVisible_ = true;
  int presented_ = 0;
  std::vector<std::string> errors_;
  std::string executablePath_;
};

}  // namespace kit::backend
