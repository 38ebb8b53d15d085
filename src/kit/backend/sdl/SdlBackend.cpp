// The SDL back end: the video system, the window, the input and the frame's pace behind the back-end seam.
#include "kit/backend/sdl/SdlBackend.hpp"

#include <SDL.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "kit/Lib.hpp"
#include "kit/backend/Audio.hpp"
#include "kit/backend/sdl/EndingSignals.hpp"
#include "kit/backend/sdl/ErrorBox.hpp"
#include "kit/backend/sdl/SdlInput.hpp"
#include "kit/backend/sdl/SdlVideo.hpp"
#include "kit/backend/sdl/SdlWindow.hpp"
#include "kit/display/BitmapData.hpp"
#include "kit/display/Stage.hpp"
#include "kit/events/Event.hpp"

namespace kit::backend {

namespace {

std::int64_t monotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Opt-in timing of the real window for bench/window_cost.sh: when KORVEL_FRAME_LOG names a file, every
// presented frame appends a line with the monotonic clock in microseconds. Lines go out one by one, so the
// script can read the file while the game runs and the log survives the game being killed.
class FrameLog {
 public:
  FrameLog() {
    const char* path = std::getenv("KORVEL_FRAME_LOG");
    if (!path || !*path) return;
    // Its descriptor closes on exec, as every one the program opens.
    file_.reset(std::fopen(path, "ae"));
    if (file_) std::setvbuf(file_.get(), nullptr, _IOLBF, 64);
  }
  void record() {
    if (file_) std::fprintf(file_.get(), "%lld\n", static_cast<long long>(monotonicNanoseconds() / 1000));
  }

 private:
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
};

class SdlBackend final : public Backend {
 public:
  // The frame loop is over, closed by a signal perhaps: the program then ends by it.
  ~SdlBackend() override {
    closeDisplay();
    endOnSignals();
  }

  void open(const WindowRequest& request) override {
    video_.start();
    window_ = std::make_unique<SdlWindow>(request);
    input_.startPads();
    nextFrame_ = monotonicNanoseconds();
  }

  std::uint32_t ticks() override { return SDL_GetTicks(); }

  void pollEvents(display::Stage& stage) override {
    // The start is over: from now on TERM and INT close the game as the window's close does.
    if (!signalsDeferred_) deferSignals();
    signalsDeferred_ = true;
    if (deferredSignal() != 0) {
      closeGame(stage);
      return;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) {
        closeGame(stage);
        return;
      }
      if (e.type == SDL_WINDOWEVENT)
        window_->event(e.window, stage);
      else
        input_.event(e, stage);
      if (Lib::closed()) return;
    }
  }

  void present(const display::BitmapData& frame) override {
    if (window_) window_->present(frame);
    frameLog_.record();
  }

  // Sleeps to the frame's deadline on the monotonic clock rather than polling the clock towards it, so a
  // window whose picture stands still costs next to nothing between frames.
  void waitForNextFrame(double frameRate) override {
    const std::int64_t period = std::int64_t(1e9 / (frameRate > 0 ? frameRate : 60.0));
    nextFrame_ += period;
    const std::int64_t now = monotonicNanoseconds();
    // Vertical sync has already held this frame back to within a little of its time: the display keeps
    // the pace, and sleeping on would make a frame miss its refresh each time the two clocks drift apart.
    if (window_ && window_->vsync() && now < nextFrame_ && nextFrame_ - now < period / 8) {
      nextFrame_ = now;
      return;
    }
    if (now >= nextFrame_) {
      // Late by more than a frame: start counting again from now instead of racing to catch up.
      if (now - nextFrame_ > period) nextFrame_ = now;
      return;
    }
    const timespec deadline{time_t(nextFrame_ / 1'000'000'000), long(nextFrame_ % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
  }

  bool drivesLoop() const override { return true; }

  void setFullScreen(bool on, display::Stage& stage) override {
    if (window_) window_->setFullScreen(on, stage);
  }

  void setCursorVisible(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

  bool showError(const std::string& text) override {
    // The program is over: a signal that asked for its end ends it, the sound stops (its engine's threads
    // end with it), its window goes, and the box makes a display connection of its own.
    endOnSignals();
    signalsDeferred_ = false;
    useAudio(nullptr);
    closeDisplay();
    if (showErrorBox(text)) return true;
    std::fprintf(stderr, "Error: %s\n", text.c_str());
    return false;
  }

 private:
  static void closeGame(display::Stage& stage) {
    events::Event close(events::Event::CLOSE);
    stage.dispatchEvent(close);
    Lib::requestClose();
  }

  void closeDisplay() {
    input_.stop();
    window_.reset();
    video_.stop();
  }

  SdlVideo video_;
  std::unique_ptr<SdlWindow> window_;
  SdlInput input_;
  // When the next frame is due, in nanoseconds on the monotonic clock.
  std::int64_t nextFrame_ = 0;
  FrameLog frameLog_;
  // TERM and INT are deferred to the frame loop (deferSignals) rather than ending the program at once.
  bool signalsDeferred_ = false;
};

}  // namespace

std::unique_ptr<Backend> makeSdlBackend() { return std::make_unique<SdlBackend>(); }

}  // namespace kit::backend
