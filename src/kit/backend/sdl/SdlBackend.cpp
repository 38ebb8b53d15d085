// SDL2 window, renderer and event pump behind the back-end seam.
#include "kit/backend/sdl/SdlBackend.hpp"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "kit/Lib.hpp"
#include "kit/display/BitmapData.hpp"
#include "kit/display/Stage.hpp"
#include "kit/events/FocusEvent.hpp"
#include "kit/events/KeyboardEvent.hpp"
#include "kit/events/MouseEvent.hpp"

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

// One wheel notch is worth this much delta, whichever way and however fast the wheel turns.
constexpr int kWheelDeltaPerNotch = 3;

class SdlBackend final : public Backend {
 public:
  ~SdlBackend() override {
    texture_.reset();
    renderer_.reset();
    window_.reset();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
  }

  void open(const WindowRequest& request) override {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
      throw std::runtime_error(std::string("Could not start the video system: ") + SDL_GetError());
    videoStarted_ = true;
    Uint32 windowFlags = SDL_WINDOW_SHOWN;
    if (request.flags & WindowFlags::RESIZABLE) windowFlags |= SDL_WINDOW_RESIZABLE;
    if (request.flags & WindowFlags::BORDERLESS) windowFlags |= SDL_WINDOW_BORDERLESS;
    if (request.flags & WindowFlags::FULLSCREEN) windowFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_.reset(SDL_CreateWindow(request.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   request.width, request.height, windowFlags));
    if (!window_) throw std::runtime_error(std::string("Could not open the window: ") + SDL_GetError());
    Uint32 rendererFlags = (request.flags & WindowFlags::VSYNC) ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, rendererFlags | SDL_RENDERER_ACCELERATED));
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer_) throw std::runtime_error(std::string("Could not draw into the window: ") + SDL_GetError());
    nextFrame_ = SDL_GetPerformanceCounter();
  }

  std::uint32_t ticks() override { return SDL_GetTicks(); }

  void pollEvents(display::Stage& stage) override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT: {
          events::Event close(events::Event::CLOSE);
          stage.dispatchEvent(close);
          Lib::requestClose();
          return;
        }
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
          events::MouseEvent m(e.type == SDL_MOUSEBUTTONDOWN ? events::MouseEvent::MOUSE_DOWN
                                                             : events::MouseEvent::MOUSE_UP,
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
          const int code = keyCodeFromSdl(e.key.keysym.sym);
          if (code == 0) break;
          events::KeyboardEvent k(e.type == SDL_KEYDOWN ? events::KeyboardEvent::KEY_DOWN
                                                        : events::KeyboardEvent::KEY_UP,
                                  code);
          stage.dispatchEvent(k);
          break;
        }
        default:
          break;
      }
    }
  }

  void present(const display::BitmapData& frame) override {
    const int w = frame.width();
    const int h = frame.height();
    if (w == 0 || h == 0) return;
    if (!texture_ || textureW_ != w || textureH_ != h) {
      texture_.reset(
          SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h));
      textureW_ = w;
      textureH_ = h;
    }
    if (!texture_) return;
    cairo_surface_flush(frame.surface());
    SDL_UpdateTexture(texture_.get(), nullptr, frame.pixels(), frame.stride() * 4);
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    // Stage pixels are window pixels: the frame is shown unscaled at the top left.
    const SDL_Rect dest{0, 0, w, h};
    SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &dest);
    SDL_RenderPresent(renderer_.get());
  }

  void waitForNextFrame(double frameRate) override {
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 period = Uint64(double(frequency) / (frameRate > 0 ? frameRate : 60.0));
    nextFrame_ += period;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (now >= nextFrame_) {
      // Late by more than a frame: start counting again from now instead of racing to catch up.
      if (now - nextFrame_ > period) nextFrame_ = now;
      return;
    }
    const Uint64 waitMs = (nextFrame_ - now) * 1000 / frequency;
    if (waitMs > 1) SDL_Delay(Uint32(waitMs - 1));
    while (SDL_GetPerformanceCounter() < nextFrame_) {
    }
  }

  bool drivesLoop() const override { return true; }

  void setFullScreen(bool on, display::Stage& stage) override {
    if (!window_) return;
    SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    stage.stageWidth = w;
    stage.stageHeight = h;
  }

  void setCursorVisible(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

  void showError(const std::string& text) override {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text.c_str(), window_.get()) != 0)
      std::fprintf(stderr, "Error: %s\n", text.c_str());
  }

 private:
  void windowEvent(const SDL_WindowEvent& w, display::Stage& stage) {
    switch (w.event) {
      case SDL_WINDOWEVENT_SIZE_CHANGED: {
        stage.stageWidth = w.data1;
        stage.stageHeight = w.data2;
        events::Event resize(events::Event::RESIZE);
        stage.dispatchEvent(resize);
        break;
      }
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

  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
  std::unique_ptr<SDL_Texture, TextureDeleter> texture_;
  int textureW_ = 0;
  int textureH_ = 0;
  Uint64 nextFrame_ = 0;
  bool videoStarted_ = false;
};

}  // namespace

std::unique_ptr<Backend> makeSdlBackend() { return std::make_unique<SdlBackend>(); }

}  // namespace kit::backend
