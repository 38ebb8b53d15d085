// Tile rectangles, and painting recorded tile runs with cairo (nearest-neighbour unless smoothed).
#include "kit/display/Tilesheet.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "kit/display/CairoHandles.hpp"
#include "kit/display/Graphics.hpp"

namespace kit::display {

Tilesheet::Tilesheet(std::shared_ptr<BitmapData> image) : image_(std::move(image)) {}

std::int32_t Tilesheet::addTileRect(const geom::Rectangle& rectangle,
                                    std::optional<geom::Point> centerPoint) {
  tiles_->push_back({rectangle, centerPoint.value_or(geom::Point{})});
  return std::int32_t(tiles_->size() - 1);
}

const TileRun::Tile* Tilesheet::tile(std::int32_t index) const {
  if (index < 0 || std::size_t(index) >= tiles_->size()) return nullptr;
  return &(*tiles_)[std::size_t(index)];
}

geom::Point Tilesheet::getTileCenter(std::int32_t index) const {
  const auto* t = tile(index);
  return t ? t->center : geom::Point{};
}

geom::Rectangle Tilesheet::getTileRect(std::int32_t index) const {
  const auto* t = tile(index);
  return t ? t->rect : geom::Rectangle{};
}

geom::Rectangle Tilesheet::getTileUVs(std::int32_t index) const {
  const auto* t = tile(index);
  if (!t || !image_ || image_->width() == 0 || image_->height() == 0) return {};
  const double w = image_->width();
  const double h = image_->height();
  return {t->rect.x / w, t->rect.y / h, t->rect.width / w, t->rect.height / h};
}

std::size_t Tilesheet::stride(int flags) {
  return 3 + ((flags & TILE_TRANS_2x2) ? 4 : 0) + ((flags & TILE_RGB) ? 3 : 0) +
         ((flags & TILE_ALPHA) ? 1 : 0);
}

void Tilesheet::drawTiles(Graphics& graphics, const std::vector<double>& tileData, bool smooth, int flags,
                          int count) {
  const std::size_t step = stride(flags);
  std::size_t tiles = tileData.size() / step;
  if (count >= 0) tiles = std::min(tiles, std::size_t(count));
  if (tiles == 0 || !image_) return;
  auto run = std::make_shared<TileRun>();
  run->bitmap = image_;
  run->tiles = tiles_;
  run->data.assign(tileData.begin(), tileData.begin() + std::ptrdiff_t(tiles * step));
  run->flags = flags;
  run->smooth = smooth;
  run->count = tiles;
  graphics.drawTileRun(std::move(run));
}

namespace {

// The bitmap's pixels from (x0, y0) to (x1, y1), inside it, with red, green and blue and then alpha
// multiplied; results are clamped to what a pixel can hold. None when there is no memory for the copy.
SurfacePtr tinted(const BitmapData& bitmap, int x0, int y0, int x1, int y1, double r, double g, double b,
                  double opacity) {
  SurfacePtr out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, x1 - x0, y1 - y0));
  if (cairo_surface_status(out.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  auto* dst = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(out.get()));
  const int dstStride = cairo_image_surface_get_stride(out.get()) / 4;
  const std::uint32_t* src = bitmap.pixels();
  const int srcStride = bitmap.stride();
  auto factor = [](double m) { return std::isnan(m) ? 0.0 : std::max(0.0, m); };
  const double fr = factor(r) * opacity, fg = factor(g) * opacity, fb = factor(b) * opacity;
  // Premultiplied storage: a channel never goes above its pixel's alpha.
  auto scale = [](std::uint32_t channel, double f, std::uint32_t alpha) {
    return std::uint32_t(std::min(double(alpha), std::round(double(channel) * f)));
  };
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t p = src[y * srcStride + x];
      const auto a = std::uint32_t(std::round(double(p >> 24) * opacity));
      dst[(y - y0) * dstStride + (x - x0)] = (a << 24) | (scale((p >> 16) & 255, fr, a) << 16) |
                                             (scale((p >> 8) & 255, fg, a) << 8) | scale(p & 255, fb, a);
    }
  }
  cairo_surface_mark_dirty(out.get());
  return out;
}

}  // namespace

void TileRun::render(cairo_t* cr) const {
  if (!bitmap || !tiles || bitmap->width() == 0 || bitmap->height() == 0) return;
  const std::size_t step = Tilesheet::stride(flags);
  const bool matrix = flags & Tilesheet::TILE_TRANS_2x2;
  const bool rgb = flags & Tilesheet::TILE_RGB;
  const bool alpha = flags & Tilesheet::TILE_ALPHA;
  const cairo_filter_t filter = smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST;
  struct Tint {
    std::size_t tile;
    double r, g, b, a;
    bool operator==(const Tint&) const = default;
  };
  SurfacePtr tint;
  Tint tintOf{};

  cairo_save(cr);
  // Hard tile edges go with nearest-neighbour pixels, and keep turned tiles off cairo's slow
  // antialiased path (about 2.5 times faster).
  if (!smooth) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  for (std::size_t k = 0; k < count; ++k) {
    const double* d = data.data() + k * step;
    const double id = d[2];
    if (!(id >= 0) || id >= double(tiles->size())) continue;
    const Tile& tile = (*tiles)[std::size_t(id)];
    std::size_t i = 3;
    double a = 1, b = 0, c = 0, dd = 1;
    if (matrix) {
      a = d[i];
      b = d[i + 1];
      c = d[i + 2];
      dd = d[i + 3];
      i += 4;
    }
    double red = 1, green = 1, blue = 1, opacity = 1;
    if (rgb) {
      red = d[i];
      green = d[i + 1];
      blue = d[i + 2];
      i += 3;
    }
    if (alpha) opacity = std::isnan(d[i]) ? 0.0 : std::clamp(d[i], 0.0, 1.0);
    // A flat or broken matrix would put the whole cairo context into an error state.
    const double det = a * dd - b * c;
    if (!std::isfinite(d[0]) || !std::isfinite(d[1]) || !std::isfinite(det) || det == 0) continue;
    if (opacity <= 0 || !(tile.rect.width > 0) || !(tile.rect.height > 0)) continue;

    cairo_save(cr);
    cairo_matrix_t m;
    cairo_matrix_init(&m, a, b, c, dd, d[0], d[1]);
    cairo_transform(cr, &m);
    cairo_translate(cr, -tile.center.x, -tile.center.y);
    if ((rgb && (red != 1 || green != 1 || blue != 1)) || opacity != 1) {
      // Only the part of the tile inside the bitmap has pixels to tint; the rest stays transparent.
      auto within = [](double v, int size) { return int(std::clamp(v, 0.0, double(size))); };
      const int x0 = within(std::floor(tile.rect.x), bitmap->width());
      const int y0 = within(std::floor(tile.rect.y), bitmap->height());
      const int x1 = within(std::ceil(tile.rect.x + tile.rect.width), bitmap->width());
      const int y1 = within(std::ceil(tile.rect.y + tile.rect.height), bitmap->height());
      if (x0 >= x1 || y0 >= y1) {
        cairo_restore(cr);
        continue;
      }
      // Neighbouring sprites mostly share their tile and colour: one tinted copy serves them all.
      const Tint want{std::size_t(id), red, green, blue, opacity};
      if (!tint || !(want == tintOf)) {
        tint = tinted(*bitmap, x0, y0, x1, y1, red, green, blue, opacity);
        tintOf = want;
      }
      if (!tint) {
        cairo_restore(cr);
        continue;
      }
      cairo_set_source_surface(cr, tint.get(), x0 - tile.rect.x, y0 - tile.rect.y);
    } else {
      bitmap->setAsSource(cr, -tile.rect.x, -tile.rect.y);
    }
    cairo_pattern_set_filter(cairo_get_source(cr), filter);
    // Filling the tile's rectangle rather than clipping to it spares a clip mask per tile.
    cairo_rectangle(cr, 0, 0, tile.rect.width, tile.rect.height);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  cairo_restore(cr);
}

}  // namespace kit::display
