// The window, kept within the largest size served, and presenting: straight into its memory, as X images
// or through a renderer.
#include "kit/backend/sdl/SdlWindow.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "kit/Lib.hpp"
#include "kit/display/BitmapData.hpp"
#include "kit/display/Stage.hpp"
#include "kit/events/Event.hpp"
#include "kit/events/FocusEvent.hpp"

namespace kit::backend {

namespace {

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

}  // namespace

SdlWindow::SdlWindow(const WindowRequest& request) {
  Uint32 windowFlags = SDL_WINDOW_SHOWN;
  if (request.flags & WindowFlags::RESIZABLE) windowFlags |= SDL_WINDOW_RESIZABLE;
  if (request.flags & WindowFlags::BORDERLESS) windowFlags |= SDL_WINDOW_BORDERLESS;
  if (request.flags & WindowFlags::FULLSCREEN) windowFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_.reset(SDL_CreateWindow(request.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 request.width, request.height, windowFlags));
  if (!window_) throw std::runtime_error(std::string("Could not open the window: ") + SDL_GetError());
  // A window manager keeps to this; without one the window is made smaller again (event).
  SDL_SetWindowMaximumSize(window_.get(), kMaxWindowWidth, kMaxWindowHeight);
  stageSize_ = {request.width, request.height};
  startPresenting(request.flags & WindowFlags::VSYNC);
}

// What draws into the window goes before the window.
SdlWindow::~SdlWindow() {
  texture_.reset();
  renderer_.reset();
  xImages_.reset();
  window_.reset();
}

void SdlWindow::present(const display::BitmapData& frame) {
  if (frame.width() <= 0 || frame.height() <= 0) return;
  if (renderer_)
    presentThroughRenderer(frame);
  else
    presentToWindow(frame);
}

// Frames are composed on the processor and shown 1:1. Without vertical sync to wait for, they are written
// straight into the window's own memory (under X, memory the server reads itself), so no renderer copies
// them again and no OpenGL driver is loaded (under a software OpenGL that driver alone is most of the
// game's resident memory, and its buffers follow the window to any size another client gives it). SDL
// offers no such memory for some X visuals (30 bits a pixel): there the rows go to the window as X
// images. Only where neither serves, or vertical sync is asked for, does a renderer show them.
void SdlWindow::startPresenting(bool vsync) {
  if (!vsync) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_GetWindowSurface(window_.get())) return;
    xImages_ = XImageSender::open(window_.get());
    if (xImages_) return;
  }
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1,
                                     (vsync ? SDL_RENDERER_PRESENTVSYNC : 0) | SDL_RENDERER_ACCELERATED));
  if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer_) throw std::runtime_error(std::string("Could not draw into the window: ") + SDL_GetError());
  SDL_RendererInfo info{};
  const bool known = SDL_GetRendererInfo(renderer_.get(), &info) == 0;
  vsync_ = known && (info.flags & SDL_RENDERER_PRESENTVSYNC);
  // A texture larger than the renderer holds would not be made at all: the frame is shown cut to it.
  maxTextureW_ = known && info.max_texture_width > 0 ? info.max_texture_width : kMaxWindowWidth;
  maxTextureH_ = known && info.max_texture_height > 0 ? info.max_texture_height : kMaxWindowHeight;
}

// Whether what is shown must be written again whole: the window's memory is new after a resize, its
// picture is lost when it was covered, and a frame of another size is laid out anew.
bool SdlWindow::mustResendWhole(const SDL_Surface* screen, int windowW, int windowH,
                                const display::BitmapData& frame) {
  return resend_ || screen != shown_ || windowW != shownW_ || windowH != shownH_ ||
         frame.width() != frameW_ || frame.height() != frameH_;
}

void SdlWindow::noteShown(const SDL_Surface* screen, int windowW, int windowH,
                          const display::BitmapData& frame) {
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
std::uint32_t* SdlWindow::lastSent(int width, int height) {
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
void SdlWindow::presentToWindow(const display::BitmapData& frame) {
  SDL_Surface* screen = nullptr;
  int windowW = 0, windowH = 0;
  if (xImages_) {
    SDL_GetWindowSize(window_.get(), &windowW, &windowH);
  } else {
    if (!windowCapped()) {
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
      band =
          copyChangedRows(pixels, frame.stride(), width, height, whole, sent, width, [&](int top, int count) {
            SDL_ConvertPixels(width, count, SDL_PIXELFORMAT_ARGB8888, sent + std::ptrdiff_t(top) * width,
                              width * 4, format, memory + std::ptrdiff_t(top) * screen->pitch, screen->pitch);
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
void SdlWindow::presentThroughRenderer(const display::BitmapData& frame) {
  // A renderer's buffers, a software one's window memory among them, follow the window's size too.
  if (!windowCapped()) {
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

void SdlWindow::event(const SDL_WindowEvent& w, display::Stage& stage) {
  switch (w.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      resend_ = true;
      const std::pair<int, int> size = cappedSize(w.data1, w.data2);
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
// largest served with nothing reported, so it is capped here too, and not drawn into until it is.
bool SdlWindow::windowCapped() {
  if (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) return true;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_.get(), &w, &h);
  if (w <= kMaxWindowWidth && h <= kMaxWindowHeight) return true;
  cappedSize(w, h);
  SDL_GetWindowSize(window_.get(), &w, &h);
  return w <= kMaxWindowWidth && h <= kMaxWindowHeight;
}

// The size of the stage for a window made `width` x `height`. A window larger than the largest served is
// made that size again before SDL gives it memory, unless it fills the screen: then the window is what
// the screen is, and only the stage is capped.
std::pair<int, int> SdlWindow::cappedSize(int width, int height) {
  const int w = std::min(width, kMaxWindowWidth);
  const int h = std::min(height, kMaxWindowHeight);
  if ((w != width || h != height) && !(SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN))
    SDL_SetWindowSize(window_.get(), w, h);
  return {w, h};
}

void SdlWindow::setFullScreen(bool on, display::Stage& stage) {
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

}  // namespace kit::backend
