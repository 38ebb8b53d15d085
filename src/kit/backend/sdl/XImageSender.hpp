// Frame rows written to an X11 window whose pixels SDL has no window memory for (a 30-bit display).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct SDL_Window;

namespace kit::backend {

// SDL's X11 driver gives window memory only in the pixel layouts it names, and names none of 10 bits a
// channel; a renderer instead (under X a software OpenGL) costs a core at 1920x1080, and its buffers follow
// the window to any size another client gives it. This converts rows itself and sends them with
// XPutImage, through a buffer of a few rows, on SDL's own display connection.
class XImageSender {
 public:
  // Null unless `window` shows through X11 with a true- or direct-colour visual of 32 bits a pixel.
  static std::unique_ptr<XImageSender> open(SDL_Window* window);
  ~XImageSender();
  XImageSender(const XImageSender&) = delete;
  XImageSender& operator=(const XImageSender&) = delete;

  // Writes `count` rows of `width` ARGB8888 pixels, `stride` pixels apart, to the window from row `top`,
  // column 0.
  void send(const std::uint32_t* rows, std::ptrdiff_t stride, int width, int top, int count);
  // Paints black what a window of `windowW` x `windowH` shows beyond a `width` x `height` frame at its top
  // left.
  void clearAround(int width, int height, int windowW, int windowH);
  // Hands what was written to the display.
  void flush();

 private:
  struct Xlib;
  explicit XImageSender(std::unique_ptr<Xlib> x);
  std::unique_ptr<Xlib> x_;
};

}  // namespace kit::backend
