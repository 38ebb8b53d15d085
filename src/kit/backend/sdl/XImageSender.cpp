// Frame rows written to an X11 window whose pixels SDL has no window memory for (a 30-bit display).
#include "kit/backend/sdl/XImageSender.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#include "kit/backend/sdl/WindowLimits.hpp"

namespace kit::backend {

namespace {

// Rows converted and sent at a time: the buffer stays a megabyte at the widest window.
constexpr int kRowsPerImage = 64;

// The bits of `mask` that an 8-bit channel value `v` sets, its top bits repeated into any extra ones so
// that 255 stays the brightest value.
std::uint32_t channelBits(std::uint32_t v, unsigned long mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  std::uint32_t value = 0;
  if (bits >= 8) {
    for (int filled = 0; filled < bits; filled += 8) value = (value << 8) | v;
    const int made = ((bits + 7) / 8) * 8;
    value >>= made - bits;
  } else {
    value = v >> (8 - bits);
  }
  return std::uint32_t((std::uint64_t(value) << shift) & mask);
}

}  // namespace

// Xlib is the library SDL loaded: the functions are looked up there rather than linked.
struct XImageSender::Xlib {
  void* library = nullptr;
  Display* display = nullptr;
  Window window = 0;
  GC gc = nullptr;
  XImage* image = nullptr;
  std::vector<std::uint32_t> buffer;
  // What each 8-bit value of red, green and blue sets in a pixel of the window's visual.
  std::array<std::array<std::uint32_t, 256>, 3> channel{};

  decltype(&XGetWindowAttributes) getWindowAttributes = nullptr;
  decltype(&XCreateGC) createGc = nullptr;
  decltype(&XFreeGC) freeGc = nullptr;
  decltype(&XCreateImage) createImage = nullptr;
  decltype(&XPutImage) putImage = nullptr;
  decltype(&XFillRectangle) fillRectangle = nullptr;
  decltype(&XFlush) flush = nullptr;

  ~Xlib() {
    if (image) {
      image->data = nullptr;  // the buffer is ours
      image->f.destroy_image(image);
    }
    if (gc) freeGc(display, gc);
    if (library) dlclose(library);
  }

  template <typename F>
  bool find(F& function, const char* name) {
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
  }
};

std::unique_ptr<XImageSender> XImageSender::open(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  auto x = std::make_unique<Xlib>();
  x->library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!x->library) return nullptr;
  if (!x->find(x->getWindowAttributes, "XGetWindowAttributes") || !x->find(x->createGc, "XCreateGC") ||
      !x->find(x->freeGc, "XFreeGC") || !x->find(x->createImage, "XCreateImage") ||
      !x->find(x->putImage, "XPutImage") || !x->find(x->fillRectangle, "XFillRectangle") ||
      !x->find(x->flush, "XFlush"))
    return nullptr;
  x->display = info.info.x11.display;
  x->window = info.info.x11.window;
  XWindowAttributes attributes{};
  if (!x->getWindowAttributes(x->display, x->window, &attributes) || !attributes.visual) return nullptr;
  // SDL prefers a direct-colour visual where there is one, and gives it a colour map that shows each
  // channel's value as itself, as a true-colour one does.
  const Visual* visual = attributes.visual;
  if (visual->c_class != TrueColor && visual->c_class != DirectColor) return nullptr;
  x->buffer.assign(std::size_t(kMaxWindowWidth) * kRowsPerImage, 0);
  x->image = x->createImage(x->display, attributes.visual, unsigned(attributes.depth), ZPixmap, 0,
                            reinterpret_cast<char*>(x->buffer.data()), kMaxWindowWidth, kRowsPerImage, 32,
                            kMaxWindowWidth * 4);
  if (!x->image) return nullptr;
  // The pixels are written as this machine's words; Xlib reorders them for a server that differs.
  const bool littleEndian = std::endian::native == std::endian::little;
  if (x->image->bits_per_pixel != 32 || x->image->bytes_per_line != kMaxWindowWidth * 4) return nullptr;
  x->image->byte_order = littleEndian ? LSBFirst : MSBFirst;
  // The window's own default: every field of the context as X starts it, foreground 0, which a true-colour
  // visual shows as black.
  x->gc = x->createGc(x->display, x->window, 0, nullptr);
  if (!x->gc) return nullptr;
  for (std::uint32_t v = 0; v < 256; ++v) {
    x->channel[0][v] = channelBits(v, visual->red_mask);
    x->channel[1][v] = channelBits(v, visual->green_mask);
    x->channel[2][v] = channelBits(v, visual->blue_mask);
  }
  return std::unique_ptr<XImageSender>(new XImageSender(std::move(x)));
}

XImageSender::XImageSender(std::unique_ptr<Xlib> x) : x_(std::move(x)) {}

XImageSender::~XImageSender() = default;

void XImageSender::send(const std::uint32_t* rows, std::ptrdiff_t stride, int width, int top, int count) {
  width = std::min(width, kMaxWindowWidth);
  if (width <= 0) return;
  const auto& [red, green, blue] = x_->channel;
  for (int done = 0; done < count; done += kRowsPerImage) {
    const int n = std::min(kRowsPerImage, count - done);
    for (int y = 0; y < n; ++y) {
      const std::uint32_t* from = rows + std::ptrdiff_t(done + y) * stride;
      std::uint32_t* to = x_->buffer.data() + std::ptrdiff_t(y) * kMaxWindowWidth;
      for (int i = 0; i < width; ++i) {
        const std::uint32_t p = from[i];
        to[i] = red[(p >> 16) & 0xFF] | green[(p >> 8) & 0xFF] | blue[p & 0xFF];
      }
    }
    x_->putImage(x_->display, x_->window, x_->gc, x_->image, 0, 0, 0, top + done, unsigned(width),
                 unsigned(n));
  }
}

void XImageSender::clearAround(int width, int height, int windowW, int windowH) {
  if (windowW > width)
    x_->fillRectangle(x_->display, x_->window, x_->gc, width, 0, unsigned(windowW - width),
                      unsigned(windowH));
  if (windowH > height && width > 0)
    x_->fillRectangle(x_->display, x_->window, x_->gc, 0, height, unsigned(std::min(width, windowW)),
                      unsigned(windowH - height));
}

void XImageSender::flush() { x_->flush(x_->display); }

}  // namespace kit::backend
