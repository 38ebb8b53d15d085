// Pixel arithmetic of painting, the direct pixel loop and the cairo painter.
#include "kit/display/BitmapDataPaint.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kit::display::paint {

namespace {

// Cairo's rounding of x * a / 255 for 8-bit values.
inline std::uint32_t mul255(std::uint32_t x, std::uint32_t a) {
  const std::uint32_t t = x * a + 128;
  return (t + (t >> 8)) >> 8;
}

inline std::uint32_t channel(double v) {
  if (!(v > 0)) return 0;  // NaN too
  if (v >= 255) return 255;
  return std::uint32_t(v + 0.5);
}

// Keeps doubles that become ints inside a range where the arithmetic below cannot overflow.
int toPixel(double v) { return int(std::lround(std::clamp(v, -1e8, 1e8))); }

bool whole(double v, double limit) { return std::isfinite(v) && v == std::floor(v) && std::abs(v) <= limit; }

bool changesOnlyAlpha(const geom::ColorTransform& ct) {
  return ct.redMultiplier == 1 && ct.greenMultiplier == 1 && ct.blueMultiplier == 1 && ct.redOffset == 0 &&
         ct.greenOffset == 0 && ct.blueOffset == 0 && ct.alphaOffset == 0;
}

std::uint32_t* writablePixels(BitmapData& bitmap) {
  cairo_surface_flush(bitmap.surface());
  return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(bitmap.surface()));
}

cairo_matrix_t toCairo(const geom::Matrix& m) {
  cairo_matrix_t cm;
  cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
  return cm;
}

}  // namespace

std::uint32_t transformPixel(std::uint32_t pixel, const geom::ColorTransform& ct) {
  const std::uint32_t s = unpremultiply(pixel);
  const std::uint32_t a = channel((s >> 24) * ct.alphaMultiplier + ct.alphaOffset);
  const std::uint32_t r = channel(((s >> 16) & 255) * ct.redMultiplier + ct.redOffset);
  const std::uint32_t g = channel(((s >> 8) & 255) * ct.greenMultiplier + ct.greenOffset);
  const std::uint32_t b = channel((s & 255) * ct.blueMultiplier + ct.blueOffset);
  return premultiply((a << 24) | (r << 16) | (g << 8) | b);
}

std::uint32_t over(std::uint32_t dest, std::uint32_t source) {
  const std::uint32_t sa = source >> 24;
  if (sa == 255) return source;
  if (source == 0) return dest;
  const std::uint32_t ia = 255 - sa;
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t c = mul255((dest >> shift) & 255, ia) + ((source >> shift) & 255);
    out |= std::min<std::uint32_t>(c, 255) << shift;
  }
  return out;
}

std::uint32_t subtract(std::uint32_t dest, std::uint32_t source) {
  std::uint32_t out = dest & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t d = (dest >> shift) & 255;
    const std::uint32_t s = (source >> shift) & 255;
    out |= (d > s ? d - s : 0) << shift;
  }
  return out;
}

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
  if (q.smoothing && (m.a != 1 || m.d != 1)) return false;
  if (q.colorTransform && !changesOnlyAlpha(*q.colorTransform)) return false;

  const BitmapData& source = q.source;
  const std::int64_t sx = std::int64_t(m.a), sy = std::int64_t(m.d);
  const std::int64_t tx = std::int64_t(m.tx), ty = std::int64_t(m.ty);
  // The destination pixels the scaled source covers, cut to the area.
  const int x0 = int(std::max<std::int64_t>(q.area.x0, tx));
  const int x1 = int(std::min<std::int64_t>(q.area.x1, tx + sx * source.width()));
  const int y0 = int(std::max<std::int64_t>(q.area.y0, ty));
  const int y1 = int(std::min<std::int64_t>(q.area.y1, ty + sy * source.height()));
  if (x0 >= x1 || y0 >= y1) return true;

  const bool retint = q.colorTransform && q.colorTransform->alphaMultiplier != 1;
  const int firstColumn = int((x0 - tx) / sx);
  const int lastColumn = int((x1 - 1 - tx) / sx);
  cairo_surface_flush(source.surface());
  const std::uint32_t* from = source.pixels();
  const int fromStride = source.stride();
  std::uint32_t* to = writablePixels(dest);
  const int toStride = dest.stride();
  // One source row, recoloured once however many destination rows repeat it.
  std::vector<std::uint32_t> recoloured(retint ? lastColumn - firstColumn + 1 : 0);
  int recolouredRow = -1;

  for (int y = y0; y < y1; ++y) {
    const int row = int((y - ty) / sy);
    const std::uint32_t* line = from + std::ptrdiff_t(row) * fromStride + firstColumn;
    if (retint) {
      if (row != recolouredRow) {
        for (int k = 0; k <= lastColumn - firstColumn; ++k)
          recoloured[k] = transformPixel(line[k], *q.colorTransform);
        recolouredRow = row;
      }
      line = recoloured.data();
    }
    std::uint32_t* out = to + std::ptrdiff_t(y) * toStride;
    int x = x0;
    for (int column = firstColumn; column <= lastColumn; ++column) {
      const int runEnd = int(std::min<std::int64_t>(x1, tx + (column + 1) * sx));
      const std::uint32_t p = line[column - firstColumn];
      if ((p >> 24) == 255) {
        std::fill(out + x, out + runEnd, p);
      } else if (p != 0) {
        for (int k = x; k < runEnd; ++k) out[k] = over(out[k], p);
      }
      x = runEnd;
    }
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

  // The colour transform works on straight channels, which cairo does not offer: it is applied to a copy.
  SurfacePtr recoloured;
  if (q.colorTransform && !q.colorTransform->isIdentity()) {
    recoloured.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, source.width(), source.height()));
    auto* out = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(recoloured.get()));
    const int outStride = cairo_image_surface_get_stride(recoloured.get()) / 4;
    for (int y = 0; y < source.height(); ++y)
      for (int x = 0; x < source.width(); ++x)
        out[y * outStride + x] = transformPixel(source.pixels()[y * source.stride() + x], *q.colorTransform);
    cairo_surface_mark_dirty(recoloured.get());
    picture = recoloured.get();
  }

  const cairo_matrix_t placement = toCairo(q.matrix);
  auto paintInto = [&](cairo_t* cr, cairo_operator_t op) {
    cairo_transform(cr, &placement);
    cairo_set_source_surface(cr, picture, 0, 0);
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
