// The direct pixel loop, the cairo painter and the painting of display objects straight into pixels.
#include "kit/display/BitmapDataPaint.hpp"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "kit/display/PixelRows.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kit::display::paint {

namespace {

// Each of `count` pixels repeated `scale` times; the common enlargements four pixels at a time.
void widen(std::uint32_t* __restrict out, const std::uint32_t* __restrict in, int count, int scale) {
  int i = 0;
#if defined(__SSE2__)
  if (scale == 4) {
    for (; i + 4 <= count; i += 4, out += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi32(v, 0x00));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_shuffle_epi32(v, 0x55));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_shuffle_epi32(v, 0xAA));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 12), _mm_shuffle_epi32(v, 0xFF));
    }
  } else if (scale == 2) {
    for (; i + 4 <= count; i += 4, out += 8) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi32(v, v));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpackhi_epi32(v, v));
    }
  }
#endif
  for (; i < count; ++i, out += scale) std::fill_n(out, scale, in[i]);
}

inline std::uint32_t channel(double v) {
  if (!(v > 0)) return 0;  // NaN too
  if (v >= 255) return 255;
  return std::uint32_t(v + 0.5);  // NOLINT(bugprone-incorrect-roundings): v is positive here
}

// Keeps doubles that become ints inside a range where the arithmetic below cannot overflow.
int toPixel(double v) { return int(std::lround(std::clamp(v, -1e8, 1e8))); }

bool whole(double v, double limit) { return std::isfinite(v) && v == std::floor(v) && std::abs(v) <= limit; }

cairo_matrix_t toCairo(const geom::Matrix& m) {
  cairo_matrix_t cm;
  cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
  return cm;
}

// A premultiplied pixel through a colour transform, which works on straight channels.
std::uint32_t transformPixel(std::uint32_t pixel, const geom::ColorTransform& ct) {
  const std::uint32_t s = unpremultiply(pixel);
  const std::uint32_t a = channel((s >> 24) * ct.alphaMultiplier + ct.alphaOffset);
  const std::uint32_t r = channel(((s >> 16) & 255) * ct.redMultiplier + ct.redOffset);
  const std::uint32_t g = channel(((s >> 8) & 255) * ct.greenMultiplier + ct.greenOffset);
  const std::uint32_t b = channel((s & 255) * ct.blueMultiplier + ct.blueOffset);
  return premultiply((a << 24) | (r << 16) | (g << 8) | b);
}

// transformPixel remembered for the last pixels seen: pixel art repeats a few colours many times.
class Recolour {
 public:
  explicit Recolour(const geom::ColorTransform& ct) : ct_(ct) {
    from_.fill(0);
    to_.fill(transformPixel(0, ct));
  }
  std::uint32_t operator()(std::uint32_t pixel) {
    const std::size_t slot = (pixel * 2654435761u) >> 26;
    if (from_[slot] != pixel) {
      from_[slot] = pixel;
      to_[slot] = transformPixel(pixel, ct_);
    }
    return to_[slot];
  }

 private:
  const geom::ColorTransform& ct_;
  std::array<std::uint32_t, 64> from_, to_;
};

// Takes the source's premultiplied colour off the destination's; the destination keeps its alpha.
std::uint32_t subtract(std::uint32_t dest, std::uint32_t source) {
  std::uint32_t out = dest & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t d = (dest >> shift) & 255;
    const std::uint32_t s = (source >> shift) & 255;
    out |= (d > s ? d - s : 0) << shift;
  }
  return out;
}

}  // namespace

std::optional<Area> areaOf(const BitmapData& dest, const geom::Rectangle* clip) {
  Area whole{0, 0, dest.width(), dest.height()};
  if (!clip) return whole;
  if (!(clip->width >= 0) || !(clip->height >= 0) || !std::isfinite(clip->x) || !std::isfinite(clip->y))
    return std::nullopt;
  // Pixels whose centres lie inside the clip, so that its edges never cut a pixel in part.
  Area a{toPixel(clip->x), toPixel(clip->y), toPixel(clip->x + clip->width), toPixel(clip->y + clip->height)};
  a.x0 = std::clamp(a.x0, 0, whole.x1);
  a.x1 = std::clamp(a.x1, a.x0, whole.x1);
  a.y0 = std::clamp(a.y0, 0, whole.y1);
  a.y1 = std::clamp(a.y1, a.y0, whole.y1);
  return a;
}

bool invertible(const geom::Matrix& m) {
  cairo_matrix_t cm = toCairo(m);
  return std::isfinite(m.tx) && std::isfinite(m.ty) && cairo_matrix_invert(&cm) == CAIRO_STATUS_SUCCESS;
}

bool direct(BitmapData::Writer& dest, const Request& q) {
  const geom::Matrix& m = q.matrix;
  if (m.b != 0 || m.c != 0 || !whole(m.a, 4096) || !whole(m.d, 4096) || m.a < 1 || m.d < 1) return false;
  if (!whole(m.tx, 1 << 24) || !whole(m.ty, 1 << 24)) return false;
  if (q.blendMode != BlendMode::NORMAL && q.blendMode != BlendMode::ALPHA) return false;
  // At 1:1 cairo's own blitter already copies straight across, and faster than a loop of ours.
  if (m.a == 1 && m.d == 1) return false;
  if (q.smoothing) return false;

  const BitmapData& source = q.source;
  const std::int64_t sx = std::int64_t(m.a), sy = std::int64_t(m.d);
  const std::int64_t tx = std::int64_t(m.tx), ty = std::int64_t(m.ty);
  // The destination pixels the scaled source covers, cut to the area.
  const int x0 = int(std::max<std::int64_t>(q.area.x0, tx));
  const int x1 = int(std::min<std::int64_t>(q.area.x1, tx + sx * source.width()));
  const int y0 = int(std::max<std::int64_t>(q.area.y0, ty));
  const int y1 = int(std::min<std::int64_t>(q.area.y1, ty + sy * source.height()));
  if (x0 >= x1 || y0 >= y1) return true;

  const int firstColumn = int((x0 - tx) / sx);
  const int lastColumn = int((x1 - 1 - tx) / sx);
  const std::uint32_t* from = source.pixels();
  const int fromStride = source.stride();
  std::uint32_t* to = dest.pixels();
  const int toStride = dest.stride();
  const int width = x1 - x0;
  // One source row, widened to the destination once, however many rows repeat it.
  std::vector<std::uint32_t> wide(std::size_t(width), 0);
  // A colour transform recolours the visible source columns of a row before they are widened.
  const geom::ColorTransform* tint =
      q.colorTransform && !q.colorTransform->isIdentity() ? q.colorTransform : nullptr;
  std::optional<Recolour> recolour;
  if (tint) recolour.emplace(*tint);
  std::vector<std::uint32_t> recoloured(tint ? std::size_t(lastColumn - firstColumn + 1) : 0);

  // The first and last columns may be cut by the area; those between are widened whole.
  const int firstRun = int(std::min<std::int64_t>(x1, tx + (firstColumn + 1) * sx)) - x0;
  const int lastRun = lastColumn > firstColumn ? x1 - int(tx + lastColumn * sx) : 0;
  const int between = std::max(0, lastColumn - firstColumn - 1);

  for (int y = y0; y < y1;) {
    const int row = int((y - ty) / sy);
    const int rowEnd = int(std::min<std::int64_t>(y1, ty + (row + 1) * sy));
    const std::uint32_t* line = from + std::ptrdiff_t(row) * fromStride;
    if (recolour) {
      for (int column = firstColumn; column <= lastColumn; ++column)
        recoloured[std::size_t(column - firstColumn)] = (*recolour)(line[column]);
      line = recoloured.data() - firstColumn;
    }
    const RowKind kind = kindOf(line + firstColumn, lastColumn - firstColumn + 1);
    if (kind != RowKind::CLEAR) {
      std::uint32_t* out = wide.data();
      std::fill_n(out, firstRun, line[firstColumn]);
      widen(out + firstRun, line + firstColumn + 1, between, int(sx));
      std::fill_n(out + width - lastRun, lastRun, line[lastColumn]);
      for (int at = y; at < rowEnd; ++at) {
        std::uint32_t* target = to + std::ptrdiff_t(at) * toStride + x0;
        if (kind == RowKind::OPAQUE) {
          std::memcpy(target, out, std::size_t(width) * 4);
        } else {
          blendRow(target, out, width);
        }
      }
    }
    y = rowEnd;
  }
  return true;
}

namespace {

// Cairo places a picture through a 16.16 fixed-point inverse matrix. Past a few canvas pixels per picture
// pixel its pixels and edges land whole canvas pixels off (one at 300 times, twenty at 10000 times), so
// larger enlargements are first made here, by a whole factor, leaving cairo at most six times.
constexpr double kMostCairoEnlarges = 8;
double wholeFactor(double scale) { return scale > kMostCairoEnlarges ? std::floor(scale / 4) : 1; }
// The largest copy made for that; a picture sheared almost flat would need more, and is left to cairo.
constexpr double kMostCopied = 1 << 22, kLongestSide = 32767;

// The matrix that places the picture enlarged kx by ky times where `m` places the picture itself.
geom::Matrix shrunk(geom::Matrix m, double kx, double ky) {
  m.a /= kx, m.b /= kx, m.c /= ky, m.d /= ky;
  return m;
}

// The part of the source the area can sample (a pixel wider, for smoothing), enlarged by whole factors
// and recoloured, for cairo to paint through `placement`, the request's matrix after those factors. It
// is the picture's part from (x, y) on, in enlarged pixels. None when the area samples nothing.
struct Prepared {
  SurfacePtr picture;
  double x = 0, y = 0;
};
std::optional<Prepared> prepare(const BitmapData& source, const geom::Matrix& placement, const Area& area,
                                const geom::ColorTransform* tint, double kx, double ky) {
  cairo_matrix_t back = toCairo(placement);
  cairo_matrix_invert(&back);
  double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
  for (const auto& [cx, cy] : {std::pair(area.x0, area.y0), std::pair(area.x1, area.y0),
                               std::pair(area.x0, area.y1), std::pair(area.x1, area.y1)}) {
    double x = cx, y = cy;
    cairo_matrix_transform_point(&back, &x, &y);
    left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
    bottom = std::max(bottom, y);
  }
  const double width = kx * source.width(), height = ky * source.height();
  const double x0 = std::clamp(std::floor(left) - 1, 0.0, width);
  const double y0 = std::clamp(std::floor(top) - 1, 0.0, height);
  const double x1 = std::clamp(std::ceil(right) + 1, x0, width);
  const double y1 = std::clamp(std::ceil(bottom) + 1, y0, height);
  if (!(x1 > x0 && y1 > y0)) return Prepared{};
  if ((kx > 1 || ky > 1) && (x1 - x0) * (y1 - y0) > kMostCopied) return std::nullopt;
  if (x1 - x0 > kLongestSide || y1 - y0 > kLongestSide) return std::nullopt;

  const int w = int(x1 - x0), h = int(y1 - y0);
  Prepared out{SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), x0, y0};
  if (cairo_surface_status(out.picture.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  auto* to = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(out.picture.get()));
  const int toStride = cairo_image_surface_get_stride(out.picture.get()) / 4;
  std::optional<Recolour> recolour;
  if (tint) recolour.emplace(*tint);
  const std::uint32_t* pixels = source.pixels();
  // The source pixel of an enlarged one, kept inside the source where huge positions round over.
  const auto from = [](double at, double factor, int size) { return int(std::min(at / factor, size - 1.0)); };
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* row = pixels + std::ptrdiff_t(from(y0 + y, ky, source.height())) * source.stride();
    for (int x = 0; x < w; ++x) {
      const std::uint32_t pixel = row[from(x0 + x, kx, source.width())];
      to[std::ptrdiff_t(y) * toStride + x] = recolour ? (*recolour)(pixel) : pixel;
    }
  }
  cairo_surface_mark_dirty(out.picture.get());
  return out;
}

}  // namespace

void withCairo(BitmapData::Writer& dest, const Request& q) {
  const Area& area = q.area;
  if (area.empty()) return;
  const BitmapData& source = q.source;

  // The colour transform works on straight channels, which cairo does not offer: it is applied to a copy
  // of the part of the source that the area can sample. Large enlargements are made in that copy too.
  const geom::ColorTransform* tint =
      q.colorTransform && !q.colorTransform->isIdentity() ? q.colorTransform : nullptr;
  double kx = wholeFactor(std::hypot(q.matrix.a, q.matrix.b));
  double ky = wholeFactor(std::hypot(q.matrix.c, q.matrix.d));
  std::optional<Prepared> prepared;
  if (kx > 1 || ky > 1) {
    prepared = prepare(source, shrunk(q.matrix, kx, ky), area, tint, kx, ky);
    if (!prepared) kx = ky = 1;
  }
  if (!prepared && tint) {
    prepared = prepare(source, q.matrix, area, tint, 1, 1);
    // No memory for the recoloured copy: nothing is painted, as for a picture that could not be made.
    if (!prepared) return;
  }
  if (prepared && !prepared->picture) return;
  const cairo_matrix_t placement = toCairo(shrunk(q.matrix, kx, ky));
  auto paintInto = [&](cairo_t* cr, cairo_operator_t op) {
    cairo_transform(cr, &placement);
    if (prepared) {
      cairo_set_source_surface(cr, prepared->picture.get(), prepared->x, prepared->y);
    } else {
      source.setAsSource(cr);
    }
    cairo_pattern_set_filter(cairo_get_source(cr),
                             q.smoothing ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    cairo_set_operator(cr, op);
    cairo_paint(cr);
  };

  if (q.blendMode == BlendMode::SUBTRACT) {
    // Cairo has no subtracting operator: the placed source goes into a layer over the area, which is
    // then taken off the destination here.
    const int w = area.x1 - area.x0, h = area.y1 - area.y0;
    SurfacePtr layer(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    if (cairo_surface_status(layer.get()) != CAIRO_STATUS_SUCCESS) return;
    {
      ContextPtr cr(cairo_create(layer.get()));
      cairo_translate(cr.get(), -area.x0, -area.y0);
      paintInto(cr.get(), CAIRO_OPERATOR_OVER);
    }
    cairo_surface_flush(layer.get());
    const auto* taken = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(layer.get()));
    const int takenStride = cairo_image_surface_get_stride(layer.get()) / 4;
    std::uint32_t* to = dest.pixels();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        std::uint32_t& d = to[std::ptrdiff_t(area.y0 + y) * dest.stride() + area.x0 + x];
        d = subtract(d, taken[y * takenStride + x]);
      }
    return;
  }

  cairo_operator_t op = CAIRO_OPERATOR_OVER;
  if (q.blendMode == BlendMode::ADD) op = CAIRO_OPERATOR_ADD;
  if (q.blendMode == BlendMode::MULTIPLY) op = CAIRO_OPERATOR_MULTIPLY;
  ContextPtr cr(cairo_create(dest.surface()));
  cairo_rectangle(cr.get(), area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0);
  cairo_clip(cr.get());
  paintInto(cr.get(), op);
}

PixelTarget wholeOf(BitmapData::Writer& picture) {
  PixelTarget target{picture.surface(), picture.pixels(), picture.stride(), 0, 0, {}};
  const int width = picture.picture().width(), height = picture.picture().height();
  if (width > 0 && height > 0) target.clip.push_back({0, 0, width, height});
  return target;
}

std::optional<PixelTarget> pixelTarget(cairo_t* cr) {
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS || cairo_get_operator(cr) != CAIRO_OPERATOR_OVER)
    return std::nullopt;
  cairo_surface_t* surface = cairo_get_group_target(cr);
  if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
    return std::nullopt;
  double scaleX = 0, scaleY = 0, offsetX = 0, offsetY = 0;
  cairo_surface_get_device_scale(surface, &scaleX, &scaleY);
  cairo_surface_get_device_offset(surface, &offsetX, &offsetY);
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  if (scaleX != 1 || scaleY != 1 || m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0) return std::nullopt;
  const double dx = m.x0 + offsetX, dy = m.y0 + offsetY;
  constexpr double kFar = 1 << 24;
  if (!whole(dx, kFar) || !whole(dy, kFar)) return std::nullopt;

  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  PixelTarget target{surface, nullptr, cairo_image_surface_get_stride(surface) / 4, int(dx), int(dy), {}};
  cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
  bool aligned = list->status == CAIRO_STATUS_SUCCESS;
  for (int i = 0; aligned && i < list->num_rectangles; ++i) {
    const cairo_rectangle_t& r = list->rectangles[i];
    const double x0 = r.x + dx, y0 = r.y + dy, x1 = x0 + r.width, y1 = y0 + r.height;
    if (!whole(x0, kFar) || !whole(y0, kFar) || !whole(x1, kFar) || !whole(y1, kFar)) {
      aligned = false;
      break;
    }
    Area a{std::clamp(int(x0), 0, width), std::clamp(int(y0), 0, height), std::clamp(int(x1), 0, width),
           std::clamp(int(y1), 0, height)};
    if (!a.empty()) target.clip.push_back(a);
  }
  cairo_rectangle_list_destroy(list);
  if (!aligned) return std::nullopt;
  cairo_surface_flush(surface);
  target.pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
  if (!target.pixels) return std::nullopt;
  return target;
}

namespace {

// The part of `clip` covered by the device rectangle [x0, x1) x [y0, y1).
Area cut(const Area& clip, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
  Area a{int(std::max<std::int64_t>(clip.x0, x0)), int(std::max<std::int64_t>(clip.y0, y0)),
         int(std::min<std::int64_t>(clip.x1, x1)), int(std::min<std::int64_t>(clip.y1, y1))};
  return a;
}

}  // namespace

// Asked of cairo itself, so that the rounding is its own. The last colour asked for is remembered: a
// frame fills the same one again.
std::uint32_t colourPixel(double red, double green, double blue, double alpha) {
  static double last[4] = {-1, -1, -1, -1};
  static std::uint32_t lastPixel = 0;
  if (last[0] == red && last[1] == green && last[2] == blue && last[3] == alpha) return lastPixel;
  SurfacePtr one(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
  // Not even a pixel to spare: nothing is painted in it, and it is asked again next time.
  if (cairo_surface_status(one.get()) != CAIRO_STATUS_SUCCESS) return 0;
  {
    ContextPtr cr(cairo_create(one.get()));
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr.get(), red, green, blue, alpha);
    cairo_paint(cr.get());
  }
  cairo_surface_flush(one.get());
  lastPixel = *reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(one.get()));
  last[0] = red, last[1] = green, last[2] = blue, last[3] = alpha;
  return lastPixel;
}

void paintPicture(const PixelTarget& target, const BitmapData& picture) {
  const std::uint32_t* from = picture.pixels();
  const int fromStride = picture.stride();
  for (const Area& clip : target.clip) {
    const Area a = cut(clip, target.dx, target.dy, std::int64_t(target.dx) + picture.width(),
                       std::int64_t(target.dy) + picture.height());
    if (a.empty()) continue;
    const int width = a.x1 - a.x0;
    for (int y = a.y0; y < a.y1; ++y) {
      const std::uint32_t* in = from + std::ptrdiff_t(y - target.dy) * fromStride + (a.x0 - target.dx);
      paintRow(target.pixels + std::ptrdiff_t(y) * target.stride + a.x0, in, width);
    }
  }
  cairo_surface_mark_dirty(target.surface);
}

bool fillRectangle(const PixelTarget& target, double x, double y, double width, double height, double red,
                   double green, double blue, double alpha) {
  constexpr double kFar = 1 << 24;
  const double left = std::min(x, x + width) + target.dx, right = std::max(x, x + width) + target.dx;
  const double top = std::min(y, y + height) + target.dy, bottom = std::max(y, y + height) + target.dy;
  if (!whole(left, kFar) || !whole(right, kFar) || !whole(top, kFar) || !whole(bottom, kFar)) return false;
  const std::uint32_t colour = colourPixel(red, green, blue, alpha);
  if (colour == 0) return true;
  for (const Area& clip : target.clip) {
    const Area a =
        cut(clip, std::int64_t(left), std::int64_t(top), std::int64_t(right), std::int64_t(bottom));
    if (a.empty()) continue;
    for (int row = a.y0; row < a.y1; ++row)
      blendColourRow(target.pixels + std::ptrdiff_t(row) * target.stride + a.x0, colour, a.x1 - a.x0);
  }
  cairo_surface_mark_dirty(target.surface);
  return true;
}

}  // namespace kit::display::paint
