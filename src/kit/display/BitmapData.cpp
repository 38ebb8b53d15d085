// Pixel storage and the replacing pixel operations; painting lives beside it.
#include "kit/display/BitmapData.hpp"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

#include "kit/display/PixelRows.hpp"

namespace kit::display {

// Scales each colour channel by alpha/255, rounding to the nearest value. For example, 0x80FF0000
// has a=128 and red (255*128+127)/255 = 128, giving 0x80800000. An opaque pixel is returned as it
// is, and a zero alpha gives 0, so every fully transparent pixel is stored the same way.
std::uint32_t premultiply(std::uint32_t argb) {
  const std::uint32_t a = argb >> 24;
  if (a == 255) return argb;
  if (a == 0) return 0;
  auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
  return (a << 24) | (mul((argb >> 16) & 255) << 16) | (mul((argb >> 8) & 255) << 8) | mul(argb & 255);
}

// Undoes premultiply with the same rounding. Colours are capped at 255 because a stored channel
// can exceed its alpha. For example, 0x80800000 gives (128*255+64)/128 = 255, so the pixel comes
// back as 0x80FF0000. The lower the alpha, the less precise the round trip.
std::uint32_t unpremultiply(std::uint32_t pixel) {
  const std::uint32_t a = pixel >> 24;
  if (a == 255) return pixel;
  if (a == 0) return 0;
  auto div = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
  return (a << 24) | (div((pixel >> 16) & 255) << 16) | (div((pixel >> 8) & 255) << 8) | div(pixel & 255);
}

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillColor)
    : width_(std::clamp(width, 0, kMaxSide)),
      height_(std::clamp(height, 0, kMaxSide)),
      transparent_(transparent),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_)) {
  // Out of memory cairo answers a surface in an error state, without pixels: the picture is then empty,
  // which every operation takes as holding nothing.
  if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS) {
    // The error surface is swapped for an empty one, so stride() and the pixel operations work on
    // a real surface that has no pixels.
    width_ = height_ = 0;
    surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 0, 0));
  }
  // The fill goes through fillRect, so an opaque picture's fill colour gets alpha 255 and is
  // premultiplied. A 0 x 0 picture clips the fill to nothing.
  fillRect(rect(), fillColor);
}

std::uint64_t BitmapData::newVersion() {
  // One counter is shared by every picture, so no two pictures ever get the same version. The
  // first version handed out is 1. Relaxed order is enough because only uniqueness matters.
  static std::atomic<std::uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

bool BitmapData::setPending(PendingPaints* paints) const {
  if (writers_ > 0) return false;
  // Paints kept by another keeper are settled first, so they land before the new keeper's.
  if (pending_ && pending_ != paints) settle();
  pending_ = paints;
  return true;
}

const std::uint32_t* BitmapData::pixels() const {
  settle();
  // Flushing makes cairo's drawing reach memory before the pixels are read.
  cairo_surface_flush(surface_.get());
  return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface_.get()));
}

int BitmapData::stride() const { return cairo_image_surface_get_stride(surface_.get()) / 4; }

void BitmapData::setAsSource(cairo_t* cr, double x, double y) const {
  settle();
  // If an open Writer handed out the pixels, cairo must drop what it cached of them before
  // sampling.
  if (handedOut_) cairo_surface_mark_dirty(surface_.get());
  cairo_set_source_surface(cr, surface_.get(), x, y);
}

BitmapData::Writer::Writer(BitmapData& picture) : picture_(picture) {
  // Settling comes before counting the Writer, so earlier paints land beneath what it writes.
  picture.settle();
  ++picture.writers_;
}

BitmapData::Writer::~Writer() {
  // Only the last Writer to close tells cairo of the direct writes. Every Writer, nested or not,
  // gives the picture a new version.
  if (--picture_.writers_ == 0 && picture_.handedOut_) {
    cairo_surface_mark_dirty(picture_.surface_.get());
    picture_.handedOut_ = false;
  }
  picture_.version_ = newVersion();
}

cairo_surface_t* BitmapData::Writer::surface() const {
  cairo_surface_t* surface = picture_.surface_.get();
  // Cairo is told of the direct writes before it paints, so its own drawing does not overwrite
  // them.
  if (picture_.handedOut_) cairo_surface_mark_dirty(surface);
  return surface;
}

std::uint32_t* BitmapData::Writer::pixels() {
  cairo_surface_t* surface = picture_.surface_.get();
  // The flush puts cairo's drawing in memory before the caller writes over it.
  cairo_surface_flush(surface);
  picture_.handedOut_ = true;
  return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
}

namespace {

struct Span {
  int x0, y0, x1, y1;
  // The span is half-open: x1 and y1 are one past the last pixel.
  bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// Pixels whose centres lie inside `r`, clipped to a w x h picture.
Span clipTo(const geom::Rectangle& r, int w, int h) {
  // The negated tests also turn away NaN sizes. Rounding the edges keeps the pixels whose centres
  // are inside: x=0.4 and width=2.2 give the columns from 0 up to lround(2.6) = 3.
  if (!(r.width > 0) || !(r.height > 0)) return {0, 0, 0, 0};
  const int x0 = std::clamp(int(std::lround(r.x)), 0, w);
  const int y0 = std::clamp(int(std::lround(r.y)), 0, h);
  const int x1 = std::clamp(int(std::lround(r.x + r.width)), 0, w);
  const int y1 = std::clamp(int(std::lround(r.y + r.height)), 0, h);
  return {x0, y0, x1, y1};
}

}  // namespace

void BitmapData::fillRect(const geom::Rectangle& r, std::uint32_t argb) {
  write([&](Writer& out) {
    const Span s = clipTo(r, width_, height_);
    if (s.empty()) return;
    if (!transparent_) argb |= 0xFF000000u;
    std::uint32_t* px = out.pixels();
    const int st = out.stride();
    // One row filled, the others copied from it.
    std::uint32_t* first = px + std::ptrdiff_t(s.y0) * st + s.x0;
    const int width = s.x1 - s.x0;
    // Premultiplied once, then the row is copied to every other row.
    paint::fillRow(first, width, premultiply(argb));
    for (int y = s.y0 + 1; y < s.y1; ++y)
      std::memcpy(px + std::ptrdiff_t(y) * st + s.x0, first, std::size_t(width) * 4);
  });
}

void BitmapData::copyPixels(const BitmapData& source, const geom::Rectangle& sourceRect,
                            const geom::Point& dest) {
  write([&](Writer& out) {
    const Span from = clipTo(sourceRect, source.width_, source.height_);
    if (from.empty()) return;
    // This offset makes up for clipping the source's top-left. With sourceRect.x=-3 and dest.x=10,
    // from.x0=0 and dx=13, so pixel 0 lands where it would have without clipping.
    const int dx = int(std::lround(dest.x)) + (from.x0 - int(std::lround(sourceRect.x)));
    const int dy = int(std::lround(dest.y)) + (from.y0 - int(std::lround(sourceRect.y)));
    const std::uint32_t* src = source.pixels();
    const int sst = source.stride();
    // A picture copied onto itself is read as it was before the call, wherever the two rectangles
    // overlap.
    std::vector<std::uint32_t> before;
    if (&source == this) {
      before.assign(src, src + std::ptrdiff_t(height_) * sst);
      src = before.data();
    }
    std::uint32_t* dst = out.pixels();
    const int dst_stride = out.stride();
    for (int y = from.y0; y < from.y1; ++y) {
      const int ty = dy + (y - from.y0);
      if (ty < 0 || ty >= height_) continue;
      for (int x = from.x0; x < from.x1; ++x) {
        const int tx = dx + (x - from.x0);
        if (tx < 0 || tx >= width_) continue;
        std::uint32_t p = src[y * sst + x];
        // An opaque destination needs its alpha raised through straight colour, since
        // premultiplied channels cannot just take 0xFF.
        if (!transparent_) p = premultiply(unpremultiply(p) | 0xFF000000u);
        dst[ty * dst_stride + tx] = p;
      }
    }
  });
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
  write([&](Writer& out) {
    // A Writer is already open, so even a write that falls outside the picture gives it a new
    // version.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (!transparent_) argb |= 0xFF000000u;
    out.pixels()[y * out.stride() + x] = premultiply(argb);
  });
}

std::uint32_t BitmapData::getPixel32(int x, int y) const {
  // Outside the picture the answer is 0. Inside it is the straight colour, as rounded by the
  // premultiplied storage.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return unpremultiply(pixels()[y * stride() + x]);
}

}  // namespace kit::display
