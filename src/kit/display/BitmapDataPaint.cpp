// Pixel arithmetic of painting, the direct pixel loop and the cairo painter.
#include "kit/display/BitmapDataPaint.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace kit::display::paint {

namespace {

// Premultiplied source-over of `source` onto `out`, two channels per multiply, rounded and saturated
// exactly as cairo does it. Without branches, so that the compiler can blend several pixels at once; an
// opaque source pixel (nothing of the destination kept) and a clear one (all of it kept) come out exact.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("vect-cost-model=dynamic")))
#endif
void blendRow(std::uint32_t* __restrict out, const std::uint32_t* __restrict source, int count) {
  for (int i = 0; i < count; ++i) {
    const std::uint32_t s = source[i], d = out[i];
    const std::uint32_t keep = 255 - (s >> 24);
    std::uint32_t rb = (d & 0x00FF00FFu) * keep + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    rb += s & 0x00FF00FFu;
    rb |= 0x01000100u - ((rb >> 8) & 0x00FF00FFu);  // a carry out of a channel saturates it
    std::uint32_t ag = ((d >> 8) & 0x00FF00FFu) * keep + 0x00800080u;
    ag = ((ag + ((ag >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    ag += (s >> 8) & 0x00FF00FFu;
    ag |= 0x01000100u - ((ag >> 8) & 0x00FF00FFu);
    out[i] = (rb & 0x00FF00FFu) | (ag & 0x00FF00FFu) << 8;
  }
}

inline std::uint32_t channel(double v) {
  if (!(v > 0)) return 0;  // NaN too
  if (v >= 255) return 255;
  return std::uint32_t(v + 0.5);
}

// Keeps doubles that become ints inside a range where the arithmetic below cannot overflow.
int toPixel(double v) { return int(std::lround(std::clamp(v, -1e8, 1e8))); }

bool whole(double v, double limit) { return std::isfinite(v) && v == std::floor(v) && std::abs(v) <= limit; }

std::uint32_t* writablePixels(BitmapData& bitmap) {
  cairo_surface_flush(bitmap.surface());
  return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(bitmap.surface()));
}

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

bool direct(BitmapData& dest, const Request& q) {
  const geom::Matrix& m = q.matrix;
  if (m.b != 0 || m.c != 0 || !whole(m.a, 4096) || !whole(m.d, 4096) || m.a < 1 || m.d < 1) return false;
  if (!whole(m.tx, 1 << 24) || !whole(m.ty, 1 << 24)) return false;
  if (q.blendMode != BlendMode::NORMAL && q.blendMode != BlendMode::ALPHA) return false;
  // At 1:1 cairo's own blitter already copies straight across, and faster than a loop of ours.
  if (m.a == 1 && m.d == 1) return false;
  if (q.smoothing) return false;
  // A tint makes every pixel translucent, and cairo blends translucent pixels faster than this loop.
  if (q.colorTransform && !q.colorTransform->isIdentity()) return false;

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
  cairo_surface_flush(source.surface());
  const std::uint32_t* from = source.pixels();
  const int fromStride = source.stride();
  std::uint32_t* to = writablePixels(dest);
  const int toStride = dest.stride();
  const int width = x1 - x0;
  // One source row, widened to the destination once, however many rows repeat it.
  std::vector<std::uint32_t> wide(std::size_t(width), 0);

  for (int y = y0; y < y1;) {
    const int row = int((y - ty) / sy);
    const int rowEnd = int(std::min<std::int64_t>(y1, ty + (row + 1) * sy));
    const std::uint32_t* line = from + std::ptrdiff_t(row) * fromStride;
    bool opaque = true, clear = true;
    int x = x0;
    for (int column = firstColumn; column <= lastColumn; ++column) {
      const std::uint32_t p = line[column];
      opaque = opaque && (p >> 24) == 255;
      clear = clear && p == 0;
      const int runEnd = int(std::min<std::int64_t>(x1, tx + (column + 1) * sx));
      std::fill(wide.data() + (x - x0), wide.data() + (runEnd - x0), p);
      x = runEnd;
    }
    if (!clear) {
      for (int at = y; at < rowEnd; ++at) {
        std::uint32_t* out = to + std::ptrdiff_t(at) * toStride + x0;
        if (opaque) {
          std::copy(wide.begin(), wide.end(), out);
        } else {
          blendRow(out, wide.data(), width);
        }
      }
    }
    y = rowEnd;
  }
  cairo_surface_mark_dirty(dest.surface());
  return true;
}

void withCairo(BitmapData& dest, const Request& q) {
  const Area& area = q.area;
  if (area.empty()) return;
  const BitmapData& source = q.source;
  cairo_surface_flush(source.surface());
  cairo_surface_t* picture = source.surface();

  // The colour transform works on straight channels, which cairo does not offer: it is applied to a copy
  // of the part of the source that the area can sample (a pixel wider, for smoothing).
  SurfacePtr recoloured;
  double pictureX = 0, pictureY = 0;
  if (q.colorTransform && !q.colorTransform->isIdentity()) {
    cairo_matrix_t back = toCairo(q.matrix);
    cairo_matrix_invert(&back);
    double left = 1e30, top = 1e30, right = -1e30, bottom = -1e30;
    for (const auto& [cx, cy] : {std::pair(area.x0, area.y0), std::pair(area.x1, area.y0),
                                 std::pair(area.x0, area.y1), std::pair(area.x1, area.y1)}) {
      double x = cx, y = cy;
      cairo_matrix_transform_point(&back, &x, &y);
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
      bottom = std::max(bottom, y);
    }
    const int x0 = std::clamp(toPixel(std::floor(left)) - 1, 0, source.width());
    const int y0 = std::clamp(toPixel(std::floor(top)) - 1, 0, source.height());
    const int x1 = std::clamp(toPixel(std::ceil(right)) + 1, x0, source.width());
    const int y1 = std::clamp(toPixel(std::ceil(bottom)) + 1, y0, source.height());
    if (x0 == x1 || y0 == y1) return;
    recoloured.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, x1 - x0, y1 - y0));
    auto* out = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(recoloured.get()));
    const int outStride = cairo_image_surface_get_stride(recoloured.get()) / 4;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        out[(y - y0) * outStride + x - x0] =
            transformPixel(source.pixels()[y * source.stride() + x], *q.colorTransform);
    cairo_surface_mark_dirty(recoloured.get());
    picture = recoloured.get();
    pictureX = x0;
    pictureY = y0;
  }

  const cairo_matrix_t placement = toCairo(q.matrix);
  auto paintInto = [&](cairo_t* cr, cairo_operator_t op) {
    cairo_transform(cr, &placement);
    cairo_set_source_surface(cr, picture, pictureX, pictureY);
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
    {
      ContextPtr cr(cairo_create(layer.get()));
      cairo_translate(cr.get(), -area.x0, -area.y0);
      paintInto(cr.get(), CAIRO_OPERATOR_OVER);
    }
    cairo_surface_flush(layer.get());
    const auto* taken = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(layer.get()));
    const int takenStride = cairo_image_surface_get_stride(layer.get()) / 4;
    std::uint32_t* to = writablePixels(dest);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        std::uint32_t& d = to[std::ptrdiff_t(area.y0 + y) * dest.stride() + area.x0 + x];
        d = subtract(d, taken[y * takenStride + x]);
      }
    cairo_surface_mark_dirty(dest.surface());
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

}  // namespace kit::display::paint
