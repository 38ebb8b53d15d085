// SDL2 window, renderer and event pump behind the back-end seam.
#include "kit/backend/sdl/SdlBackend.hpp"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "kit/Lib.hpp"
#include "kit/backend/sdl/EndingSignals.hpp"
#include "kit/backend/sdl/ErrorBox.hpp"
#include "kit/backend/sdl/XImageSender.hpp"
#include "kit/display/BitmapData.hpp"
#include "kit/display/Stage.hpp"
#include "kit/events/FocusEvent.hpp"
#include "kit/events/JoystickEvent.hpp"
#include "kit/events/KeyboardEvent.hpp"
#include "kit/events/MouseEvent.hpp"
#include "kit/events/TouchEvent.hpp"
#include "kit/system/System.hpp"

namespace kit::backend {

namespace {

struct WindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct JoystickDeleter {
  void operator()(SDL_Joystick* j) const { SDL_JoystickClose(j); }
};
using JoystickPtr = std::unique_ptr<SDL_Joystick, JoystickDeleter>;

// Gives out the lowest number not in use, so that the first pad or finger is 0, the next 1, and a
// number comes free again when its owner goes away. SDL's own ids only ever grow.
template <typename Key>
class NumberPool {
 public:
  int take(const Key& key) {
    std::size_t n = 0;
    while (n < owners_.size() && owners_[n]) ++n;
    if (n == owners_.size()) owners_.emplace_back();
    owners_[n] = key;
    return int(n);
  }
  // The number `key` holds, or -1.
  int find(const Key& key) const {
    for (std::size_t n = 0; n < owners_.size(); ++n)
      if (owners_[n] && *owners_[n] == key) return int(n);
    return -1;
  }
  void release(int n) {
    if (n >= 0 && std::size_t(n) < owners_.size()) owners_[std::size_t(n)].reset();
  }
  void clear() { owners_.clear(); }

 private:
  std::vector<std::optional<Key>> owners_;
};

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
    file_.reset(std::fopen(path, "a"));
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

// An SDL axis reading as a value from -1 to 1.
double axisValue(Sint16 raw) { return raw < 0 ? raw / 32768.0 : raw / 32767.0; }

// One wheel notch is worth this much delta, whichever way and however fast the wheel turns.
constexpr int kWheelDeltaPerNotch = 3;

// SDL falls back on these when no display can be reached; they show nothing, so a game on them would
// play on where nobody sees it. They serve only when a driver is named (SDL_VIDEODRIVER), as tests do.
bool showsNothing(const char* driver) {
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// Why SDL fell back on a driver that shows nothing. A display that is named but would not take the
// connection (a server that is full, or refuses this user) is not the same as none at all, and SDL keeps
// no word of it once it has moved on: asked for X11 alone, it says.
std::string whyNoDisplay() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return "no display to show the window on";
  std::string why = std::string("could not connect to the display ") + display;
  if (SDL_VideoInit("x11") == 0)
    SDL_VideoQuit();
  else
    why += std::string(" (") + SDL_GetError() + ")";
  return why;
}

// Xlib's handler of a lost display connection, as SDL's X11 driver sees it; the display is opaque here.
using XIoErrorHandler = int (*)(void*);
using XSetIoErrorHandler = XIoErrorHandler (*)(XIoErrorHandler);

// When the X server goes away, Xlib calls this and then exit(); exit()'s teardown would wait forever for
// replies on the dead connection. Nothing is left to save but pending output, so the process ends here.
int displayLost(void*) {
  std::fputs("Error: Lost the connection to the display\n", stderr);
  system::System::exit(1);
}

// Puts displayLost in place of Xlib's handler while SDL draws through X11, and the old one back after.
// SDL loads Xlib itself, so the handler is set through the library it loaded rather than by linking Xlib.
class LostDisplayGuard {
 public:
  LostDisplayGuard() = default;
  LostDisplayGuard(const LostDisplayGuard&) = delete;
  LostDisplayGuard& operator=(const LostDisplayGuard&) = delete;
  ~LostDisplayGuard() { release(); }

  void install() {
    xlib_ = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib_) return;
    set_ = reinterpret_cast<XSetIoErrorHandler>(dlsym(xlib_, "XSetIOErrorHandler"));
    if (set_) previous_ = set_(&displayLost);
  }

  // Only once the display is closed: until then a lost connection must still end the process.
  void release() {
    if (set_) set_(previous_);
    if (xlib_) dlclose(xlib_);
    xlib_ = nullptr;
    set_ = nullptr;
    previous_ = nullptr;
  }

 private:
  void* xlib_ = nullptr;
  XSetIoErrorHandler set_ = nullptr;
  XIoErrorHandler previous_ = nullptr;
};

// Copies into `shown` (rows `shownStride` pixels apart) each of the first `height` rows of `width` pixels of
// `frame` (rows `frameStride` pixels apart) that differs from it, or every row when `all`, and calls
// `sendRun(top, count)` for each run of rows copied. Returns the first and last row copied, last -1 for none.
// Finding the rows reads both pictures once, less than converting or sending a whole frame, and most frames
// of a dialogue change a line of text or nothing.
template <typename SendRun>
std::pair<int, int> copyChangedRows(const std::uint32_t* frame, std::ptrdiff_t frameStride, int width,
                                    int height, bool all, std::uint32_t* shown, std::ptrdiff_t shownStride,
                                    SendRun sendRun) {
  const std::size_t rowBytes = std::size_t(width) * 4;
  int first = height, last = -1, run = -1;
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* from = frame + std::ptrdiff_t(y) * frameStride;
    std::uint32_t* to = shown + std::ptrdiff_t(y) * shownStride;
    if (!all && std::memcmp(to, from, rowBytes) == 0) {
      if (run >= 0) sendRun(run, y - run);
      run = -1;
      continue;
    }
    std::memcpy(to, from, rowBytes);
    if (run < 0) run = y;
    first = std::min(first, y);
    last = y;
  }
  if (run >= 0) sendRun(run, height - run);
  return {first, last};
}

class SdlBackend final : public Backend {
 public:
  static constexpr Uint32 kVideo = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;

  // The frame loop is over, closed by a signal perhaps: the program then ends by it.
  ~SdlBackend() override {
    closeDisplay();
    endOnSignals();
  }

  void open(const WindowRequest& request) override {
    if (SDL_InitSubSystem(kVideo) != 0)
      throw std::runtime_error(std::string("Could not start the video system: ") + SDL_GetError());
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!(asked && *asked) && showsNothing(SDL_GetCurrentVideoDriver())) {
      SDL_QuitSubSystem(kVideo);
      throw std::runtime_error("Could not start the video system: " + whyNoDisplay());
    }
    videoStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0) lostDisplay_.install();
    Uint32 windowFlags = SDL_WINDOW_SHOWN;
    if (request.flags & WindowFlags::RESIZABLE) windowFlags |= SDL_WINDOW_RESIZABLE;
    if (request.flags & WindowFlags::BORDERLESS) windowFlags |= SDL_WINDOW_BORDERLESS;
    if (request.flags & WindowFlags::FULLSCREEN) windowFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_.reset(SDL_CreateWindow(request.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   request.width, request.height, windowFlags));
    if (!window_) throw std::runtime_error(std::string("Could not open the window: ") + SDL_GetError());
    // A window manager keeps to this; without one the window is made smaller again (windowEvent).
    SDL_SetWindowMaximumSize(window_.get(), kMaxWindowWidth, kMaxWindowHeight);
    stageSize_ = {request.width, request.height};
    startPresenting(request.flags & WindowFlags::VSYNC);
    // Pads are a bonus: without them the game is still played with the mouse. Pads already plugged in
    // arrive as "added" events like those plugged in later.
    padsStarted_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    nextFrame_ = monotonicNanoseconds();
  }

  std::uint32_t ticks() override { return SDL_GetTicks(); }

  void pollEvents(display::Stage& stage) override {
    // The start is over: from now on TERM and INT close the game as the window's close does.
    if (!signalsHeld_) holdSignals();
    signalsHeld_ = true;
    if (heldSignal() != 0) {
      closeGame(stage);
      return;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          closeGame(stage);
          return;
        case SDL_WINDOWEVENT:
          windowEvent(e.window, stage);
          break;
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
          padEvent(stage,
                   e.type == SDL_JOYBUTTONDOWN ? events::JoystickEvent::BUTTON_DOWN
                                               : events::JoystickEvent::BUTTON_UP,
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
      if (Lib::closed()) return;
    }
  }

  void present(const display::BitmapData& frame) override {
    if (frame.width() > 0 && frame.height() > 0) {
      if (renderer_)
        presentThroughRenderer(frame);
      else
        presentToWindow(frame);
    }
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
    if (vsync_ && now < nextFrame_ && nextFrame_ - now < period / 8) {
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
    if (!window_) return;
    const bool wasOn = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
    if (on && !wasOn) SDL_GetWindowSize(window_.get(), &windowedW_, &windowedH_);
    SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Without a window manager nothing gives the window its old size back, so ask for it.
    if (!on && wasOn && windowedW_ > 0) SDL_SetWindowSize(window_.get(), windowedW_, windowedH_);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    // A full screen larger than the window may be is shown with the stage at its top left.
    stage.stageWidth = std::min(w, kMaxWindowWidth);
    stage.stageHeight = std::min(h, kMaxWindowHeight);
  }

  void setCursorVisible(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

  bool showError(const std::string& text) override {
    // The program is over: a signal that asked for its end ends it, its window goes, and the box makes a
    // display connection of its own.
    endOnSignals();
    signalsHeld_ = false;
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
    pads_.clear();
    if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    padsStarted_ = false;
    texture_.reset();
    renderer_.reset();
    xImages_.reset();
    window_.reset();
    if (videoStarted_) SDL_QuitSubSystem(kVideo);
    videoStarted_ = false;
    lostDisplay_.release();
  }

  // Frames are composed on the processor and shown 1:1. Without vertical sync to wait for, they are written
  // straight into the window's own memory (under X, memory the server reads itself), so no renderer copies
  // them again and no OpenGL driver is loaded (under a software OpenGL that driver alone is most of the
  // game's resident memory, and its buffers follow the window to any size another client gives it). SDL
  // offers no such memory for some X visuals (30 bits a pixel): there the rows go to the window as X
  // images. Only where neither serves, or vertical sync is asked for, does a renderer show them.
  void startPresenting(bool vsync) {
    if (!vsync) {
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      if (SDL_GetWindowSurface(window_.get())) return;
      xImages_ = XImageSender::open(window_.get());
      if (xImages_) return;
    }
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1,
                                       (vsync ? SDL_RENDERER_PRESENTVSYNC : 0) | SDL_RENDERER_ACCELERATED));
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer_)
      throw std::runtime_error(std::string("Could not draw into the window: ") + SDL_GetError());
    SDL_RendererInfo info{};
    const bool known = SDL_GetRendererInfo(renderer_.get(), &info) == 0;
    vsync_ = known && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    // A texture larger than the renderer holds would not be made at all: the frame is shown cut to it.
    maxTextureW_ = known && info.max_texture_width > 0 ? info.max_texture_width : kMaxWindowWidth;
    maxTextureH_ = known && info.max_texture_height > 0 ? info.max_texture_height : kMaxWindowHeight;
  }

  // Whether what is shown must be written again whole: the window's memory is new after a resize, its
  // picture is lost when it was covered, and a frame of another size is laid out anew.
  bool mustResendWhole(const SDL_Surface* screen, int windowW, int windowH,
                       const display::BitmapData& frame) {
    return resend_ || screen != shown_ || windowW != shownW_ || windowH != shownH_ ||
           frame.width() != frameW_ || frame.height() != frameH_;
  }

  void noteShown(const SDL_Surface* screen, int windowW, int windowH, const display::BitmapData& frame) {
    shown_ = screen;
    shownW_ = windowW;
    shownH_ = windowH;
    frameW_ = frame.width();
    frameH_ = frame.height();
    sentVersion_ = frame.version();
    resend_ = false;
  }

  // The copy of the frame last sent that rows are compared with where the window holds them in another
  // layout, `width` x `height`. A new size gives the old memory back first, so that a storm of resizes
  // never holds two.
  std::uint32_t* lastSent(int width, int height) {
    const std::size_t size = std::size_t(width) * std::size_t(height);
    if (lastSent_.size() != size) {
      lastSent_.clear();
      lastSent_.shrink_to_fit();
      lastSent_.resize(size);
    }
    return lastSent_.data();
  }

  // Writes and sends only the rows that differ from what the window shows; a frame like the last one is
  // not sent at all. Where the window's memory is in the frame's own layout, it is itself what the rows are
  // compared with; where it is not (16 or 30 bits a pixel), a copy of the frame last sent is, and only the
  // rows that changed are converted.
  void presentToWindow(const display::BitmapData& frame) {
    SDL_Surface* screen = nullptr;
    int windowW = 0, windowH = 0;
    if (xImages_) {
      SDL_GetWindowSize(window_.get(), &windowW, &windowH);
    } else {
      if (!windowHeld()) {
        resend_ = true;
        return;
      }
      screen = SDL_GetWindowSurface(window_.get());
      if (!screen) return;
      windowW = screen->w;
      windowH = screen->h;
    }
    // Read first, which paints anything pending into the frame, so that its version below is final.
    const std::uint32_t* pixels = frame.pixels();
    const bool whole = mustResendWhole(screen, windowW, windowH, frame);
    // The very pixels sent last time (a picture's version changes with its pixels): nothing to look at.
    if (!whole && frame.version() == sentVersion_) return;
    // Stage pixels are window pixels, so the frame sits unscaled at the top left and the rest of a larger
    // window is black.
    const int width = std::min(frame.width(), windowW);
    const int height = std::min(frame.height(), windowH);
    std::pair<int, int> band;
    if (screen) {
      const Uint32 format = screen->format->format;
      if (whole) SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
      auto* memory = static_cast<std::uint8_t*>(screen->pixels);
      if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
        band = copyChangedRows(pixels, frame.stride(), width, height, whole,
                               reinterpret_cast<std::uint32_t*>(memory), screen->pitch / 4, [](int, int) {});
      } else {
        std::uint32_t* sent = lastSent(width, height);
        band = copyChangedRows(
            pixels, frame.stride(), width, height, whole, sent, width, [&](int top, int count) {
              SDL_ConvertPixels(width, count, SDL_PIXELFORMAT_ARGB8888, sent + std::ptrdiff_t(top) * width,
                                width * 4, format, memory + std::ptrdiff_t(top) * screen->pitch,
                                screen->pitch);
            });
      }
    } else {
      if (whole) xImages_->clearAround(width, height, windowW, windowH);
      std::uint32_t* sent = lastSent(width, height);
      band =
          copyChangedRows(pixels, frame.stride(), width, height, whole, sent, width, [&](int top, int count) {
            xImages_->send(sent + std::ptrdiff_t(top) * width, width, width, top, count);
          });
    }
    noteShown(screen, windowW, windowH, frame);
    if (!screen) {
      xImages_->flush();
    } else if (whole) {
      SDL_UpdateWindowSurface(window_.get());
    } else if (band.second >= band.first) {
      const SDL_Rect rect{0, band.first, width, band.second - band.first + 1};
      SDL_UpdateWindowSurfaceRects(window_.get(), &rect, 1);
    }
  }

  // As presentToWindow, but through a texture of the frame's size (cut to what the renderer holds), into
  // which only changed rows are written. A renderer's picture is lost at each present, so a changed frame
  // is drawn whole from the texture; an unchanged one is not presented at all.
  void presentThroughRenderer(const display::BitmapData& frame) {
    // A renderer's buffers, a software one's window memory among them, follow the window's size too.
    if (!windowHeld()) {
      resend_ = true;
      return;
    }
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &outW, &outH);
    const std::uint32_t* pixels = frame.pixels();
    const int w = std::min(frame.width(), maxTextureW_);
    const int h = std::min(frame.height(), maxTextureH_);
    bool whole = mustResendWhole(nullptr, outW, outH, frame) || !texture_;
    if (!whole && frame.version() == sentVersion_) return;
    if (!texture_ || textureW_ != w || textureH_ != h) {
      texture_.reset();  // before the next is made, so that two are never held
      texture_.reset(
          SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h));
      textureW_ = w;
      textureH_ = h;
      whole = true;
    }
    if (!texture_) return;
    std::uint32_t* sent = lastSent(w, h);
    const std::pair<int, int> band =
        copyChangedRows(pixels, frame.stride(), w, h, whole, sent, w, [](int, int) {});
    noteShown(nullptr, outW, outH, frame);
    if (band.second < band.first) return;
    const SDL_Rect rows{0, band.first, w, band.second - band.first + 1};
    SDL_UpdateTexture(texture_.get(), &rows, sent + std::ptrdiff_t(band.first) * w, w * 4);
    // A frame that covers the whole window leaves nothing to clear.
    if (w < outW || h < outH) {
      SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
      SDL_RenderClear(renderer_.get());
    }
    const SDL_Rect dest{0, 0, w, h};
    SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &dest);
    SDL_RenderPresent(renderer_.get());
  }

  void windowEvent(const SDL_WindowEvent& w, display::Stage& stage) {
    switch (w.event) {
      case SDL_WINDOWEVENT_SIZE_CHANGED: {
        resend_ = true;
        const std::pair<int, int> size = heldSize(w.data1, w.data2);
        // Making the window smaller again is reported as one more change, to the size the stage has.
        if (size == stageSize_) break;
        stageSize_ = size;
        stage.stageWidth = size.first;
        stage.stageHeight = size.second;
        events::Event resize(events::Event::RESIZE);
        stage.dispatchEvent(resize);
        break;
      }
      case SDL_WINDOWEVENT_EXPOSED:
        resend_ = true;
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED: {
        events::FocusEvent f(events::FocusEvent::FOCUS_IN);
        stage.dispatchEvent(f);
        break;
      }
      case SDL_WINDOWEVENT_FOCUS_LOST: {
        events::FocusEvent f(events::FocusEvent::FOCUS_OUT);
        stage.dispatchEvent(f);
        break;
      }
      default:
        break;
    }
  }

  // Whether SDL may make the window's memory now, which it makes at the window's size. Setting a size
  // takes on, without an event, any size another client gave the window meanwhile, and a later event of
  // that size is then no change to SDL: in a storm of resizes the window can be left larger than the
  // largest served with nothing reported, so it is held here too, and not drawn into until it is.
  bool windowHeld() {
    if (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) return true;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    if (w <= kMaxWindowWidth && h <= kMaxWindowHeight) return true;
    heldSize(w, h);
    SDL_GetWindowSize(window_.get(), &w, &h);
    return w <= kMaxWindowWidth && h <= kMaxWindowHeight;
  }

  // The size of the stage for a window made `width` x `height`. A window larger than the largest served is
  // made that size again before SDL gives it memory, unless it fills the screen: then the window is what
  // the screen is, and only the stage is held.
  std::pair<int, int> heldSize(int width, int height) {
    const int w = std::min(width, kMaxWindowWidth);
    const int h = std::min(height, kMaxWindowHeight);
    if ((w != width || h != height) && !(SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN))
      SDL_SetWindowSize(window_.get(), w, h);
    return {w, h};
  }

  // A finger's number is its place among the fingers down, so the first finger is touch point 0.
  void fingerEvent(const SDL_TouchFingerEvent& f, display::Stage& stage) {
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

  // An open pad and the last value SDL reported for each of its axes.
  struct Pad {
    SDL_JoystickID instance;
    JoystickPtr joystick;
    std::vector<double> axes;
  };

  void padAdded(int deviceIndex) {
    JoystickPtr joystick(SDL_JoystickOpen(deviceIndex));
    if (!joystick) return;
    const SDL_JoystickID instance = SDL_JoystickInstanceID(joystick.get());
    if (padNumbers_.find(instance) >= 0) return;  // already open
    padNumbers_.take(instance);
    std::vector<double> axes(std::size_t(std::max(0, SDL_JoystickNumAxes(joystick.get()))));
    for (std::size_t i = 0; i < axes.size(); ++i)
      axes[i] = axisValue(SDL_JoystickGetAxis(joystick.get(), int(i)));
    pads_.push_back({instance, std::move(joystick), std::move(axes)});
  }

  void padRemoved(SDL_JoystickID instance) {
    padNumbers_.release(padNumbers_.find(instance));
    std::erase_if(pads_, [instance](const Pad& p) { return p.instance == instance; });
  }

  // The event carries every axis of the pad, as the framework reports each of them; each axis holds
  // the value of its latest event, so a burst of motion reads in the order it happened.
  void padAxis(const SDL_JoyAxisEvent& a, display::Stage& stage) {
    const int device = padNumbers_.find(a.which);
    auto pad = std::find_if(pads_.begin(), pads_.end(), [&a](const Pad& p) { return p.instance == a.which; });
    if (device < 0 || pad == pads_.end()) return;
    if (a.axis >= pad->axes.size()) pad->axes.resize(std::size_t(a.axis) + 1, 0.0);
    pad->axes[a.axis] = axisValue(a.value);
    events::JoystickEvent j(events::JoystickEvent::AXIS_MOVE, device, a.axis, pad->axes);
    stage.dispatchEvent(j);
  }

  void padEvent(display::Stage& stage, const char* type, SDL_JoystickID instance, int id) {
    const int device = padNumbers_.find(instance);
    if (device < 0) return;
    events::JoystickEvent j(type, device, id);
    stage.dispatchEvent(j);
  }

  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
  std::unique_ptr<SDL_Texture, TextureDeleter> texture_;
  int textureW_ = 0;
  int textureH_ = 0;
  int maxTextureW_ = kMaxWindowWidth;
  int maxTextureH_ = kMaxWindowHeight;
  // Rows for a window SDL gives no memory for, where no renderer is needed.
  std::unique_ptr<XImageSender> xImages_;
  int windowedW_ = 0;
  int windowedH_ = 0;
  // The size the stage was last told of.
  std::pair<int, int> stageSize_;
  // What the window shows: the frame last written there, into which memory (none but SDL's window memory
  // counts), of which size.
  const SDL_Surface* shown_ = nullptr;
  int shownW_ = 0;
  int shownH_ = 0;
  int frameW_ = 0;
  int frameH_ = 0;
  std::uint64_t sentVersion_ = 0;
  // The frame last sent, where the window does not hold it in the frame's own layout.
  std::vector<std::uint32_t> lastSent_;
  // The window has lost its picture and is sent the next frame whole.
  bool resend_ = false;
  // Presenting waits for the display's refresh.
  bool vsync_ = false;
  // When the next frame is due, in nanoseconds on the monotonic clock.
  std::int64_t nextFrame_ = 0;
  FrameLog frameLog_;
  bool videoStarted_ = false;
  // TERM and INT are held for the frame loop (holdSignals) rather than ending the program at once.
  bool signalsHeld_ = false;
  bool padsStarted_ = false;
  std::vector<Pad> pads_;
  NumberPool<SDL_JoystickID> padNumbers_;
  NumberPool<std::pair<SDL_TouchID, SDL_FingerID>> fingers_;
  LostDisplayGuard lostDisplay_;
};

}  // namespace

std::unique_ptr<Backend> makeSdlBackend() { return std::make_unique<SdlBackend>(); }

}  // namespace kit::backend
