// Pixel-art canvas primitives; every shape is rasterised by pixel-centre tests, so nothing is anti-aliased.
#include "canvas.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace ag {

// Pixels are stored row by row in one vector of width × height colours, all set to the fill (clear
// by default). The size_t cast keeps the product from overflowing int.
Canvas::Canvas(int width, int height, Color fill)
    : w_(width), h_(height), px_(std::size_t(width) * height, fill) {}

Color Canvas::get(int x, int y) const {
  // Reads outside the canvas give kClear, so neighbour tests and blits near an edge treat the
  // outside as empty.
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return kClear;
  return px_[std::size_t(y) * w_ + x];
}

void Canvas::set(int x, int y, Color c) {
  // Writes outside the canvas are dropped. This lets every shape below be drawn partly off-canvas
  // without its own clipping; the duel board's frame at y = -1 relies on it.
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  px_[std::size_t(y) * w_ + x] = c;
}

void Canvas::fill(Color c) { std::fill(px_.begin(), px_.end(), c); }

void Canvas::rect(int x, int y, int w, int h, Color c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) set(i, j, c);
}

// Both horizontal edges span the full width and both verticals the full height, so each corner
// pixel is set twice; a width or height of 1 gives a single line.
void Canvas::frame(int x, int y, int w, int h, Color c) {
  hline(x, x + w - 1, y, c);
  hline(x, x + w - 1, y + h - 1, c);
  vline(x, y, y + h - 1, c);
  vline(x + w - 1, y, y + h - 1, c);
}

void Canvas::hline(int x0, int x1, int y, Color c) {
  // Endpoints are inclusive and may come in either order.
  if (x0 > x1) std::swap(x0, x1);
  for (int i = x0; i <= x1; ++i) set(i, y, c);
}

void Canvas::vline(int x, int y0, int y1, Color c) {
  if (y0 > y1) std::swap(y0, y1);
  for (int j = y0; j <= y1; ++j) set(x, j, c);
}

void Canvas::line(int x0, int y0, int x1, int y1, Color c) {
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  // Integer line stepping where err balances the x and y steps, and both endpoints are drawn.
  // Example (0,0) to (4,2): dx = 4, dy = -2, err = 2, giving the pixels (0,0), (1,1), (2,1),
  // (3,2), (4,2).
  int err = dx + dy;
  for (;;) {
    set(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void Canvas::ellipse(double cx, double cy, double rx, double ry, Color c) {
  // The box is widened by one pixel on each side so rounding never misses an edge pixel.
  int x0 = int(std::floor(cx - rx)) - 1, x1 = int(std::ceil(cx + rx)) + 1;
  int y0 = int(std::floor(cy - ry)) - 1, y1 = int(std::ceil(cy + ry)) + 1;
  for (int j = y0; j <= y1; ++j)
    for (int i = x0; i <= x1; ++i) {
      // A pixel is kept when its centre falls inside the ellipse. With cx = 16 and rx = 6.5,
      // column 9 (centre 9.5) gives dx = -1 and column 22 gives dx = 1, so the span is 9..22, 14
      // pixels wide.
      double dx = (i + 0.5 - cx) / rx, dy = (j + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) set(i, j, c);
    }
}

void Canvas::ring(double cx, double cy, double rx, double ry, double t, Color c) {
  int x0 = int(std::floor(cx - rx)) - 1, x1 = int(std::ceil(cx + rx)) + 1;
  int y0 = int(std::floor(cy - ry)) - 1, y1 = int(std::ceil(cy + ry)) + 1;
  for (int j = y0; j <= y1; ++j)
    for (int i = x0; i <= x1; ++i) {
      double dx = (i + 0.5 - cx) / rx, dy = (j + 0.5 - cy) / ry;
      // The inner ellipse's radii are reduced by t. The max with 0.01 keeps the division finite
      // when t reaches a radius, which shrinks the hole to almost nothing and fills the ring.
      double ix = (i + 0.5 - cx) / std::max(0.01, rx - t), iy = (j + 0.5 - cy) / std::max(0.01, ry - t);
      if (dx * dx + dy * dy <= 1.0 && ix * ix + iy * iy > 1.0) set(i, j, c);
    }
}

void Canvas::polygon(std::initializer_list<std::pair<double, double>> pts, Color c) {
  // Forwards the brace list to the vector overload.
  polygon(std::vector<std::pair<double, double>>(pts), c);
}

void Canvas::polygon(const std::vector<std::pair<double, double>>& pts, Color c) {
  // Fewer than three points enclose no area, so nothing is drawn.
  if (pts.size() < 3) return;
  double miny = pts[0].second, maxy = miny;
  for (auto& p : pts) {
    miny = std::min(miny, p.second);
    maxy = std::max(maxy, p.second);
  }
  for (int j = int(std::floor(miny)); j <= int(std::ceil(maxy)); ++j) {
    double yc = j + 0.5;
    std::vector<double> xs;
    for (std::size_t k = 0; k < pts.size(); ++k) {
      auto a = pts[k], b = pts[(k + 1) % pts.size()];
      // Half-open crossing test: a vertex shared by two edges counts once, and horizontal edges
      // never match, so the division below never divides by zero.
      if ((a.second <= yc && b.second > yc) || (b.second <= yc && a.second > yc))
        xs.push_back(a.first + (yc - a.second) / (b.second - a.second) * (b.first - a.first));
    }
    std::sort(xs.begin(), xs.end());
    // Sorted crossings pair up into inside spans (even-odd rule), filling pixels whose centres lie
    // within each span. Crossings 3.2 and 7.0 fill x = 3..6.
    for (std::size_t k = 0; k + 1 < xs.size(); k += 2)
      for (int i = int(std::ceil(xs[k] - 0.5)); i + 0.5 <= xs[k + 1]; ++i) set(i, j, c);
  }
}

void Canvas::roundRect(int x, int y, int w, int h, Color c, int cut) {
  for (int j = 0; j < h; ++j) {
    int inset = 0;
    int edge = std::min(j, h - 1 - j);
    // Rows within cut of the top or bottom are inset by cut minus their distance to that edge.
    // With h = 5 and cut = 2 the insets are 2, 1, 0, 1, 2.
    if (edge < cut) inset = cut - edge;
    hline(x + inset, x + w - 1 - inset, y + j, c);
  }
}

int bayer(int x, int y) {
  static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // The double modulo also maps negative coordinates into 0..3, so the pattern stays continuous
  // across the origin.
  return m[((y % 4) + 4) % 4][((x % 4) + 4) % 4];
}

void Canvas::dither(int x, int y, int w, int h, Color a, Color b, int level) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) set(i, j, bayer(i, j) < level ? b : a);
}

void Canvas::vramp(int x, int y, int w, int h, const std::vector<Color>& ramp) {
  if (ramp.empty() || h <= 0) return;
  int n = int(ramp.size());
  for (int j = 0; j < h; ++j) {
    // Position along the ramp in sixteenths of a band.
    int pos = (n == 1) ? 0 : j * (n - 1) * 16 / std::max(1, h - 1);
    int band = std::min(pos / 16, n - 1);
    int frac = pos - band * 16;
    Color a = ramp[band], b = ramp[std::min(band + 1, n - 1)];
    // Only the far end of each band dithers into the next, leaving broad flat areas as pixel art wants.
    int level = frac < 10 ? 0 : (frac - 10) * 16 / 6 / 2;
    for (int i = x; i < x + w; ++i) set(i, y + j, bayer(i, y + j) < level ? b : a);
  }
}

void Canvas::sprite(int x, int y, std::initializer_list<std::string_view> rows,
                    std::initializer_list<Key> keys) {
  int j = 0;
  for (auto row : rows) {
    for (int i = 0; i < int(row.size()); ++i) {
      char ch = row[i];
      // Characters with no matching key leave the pixel unchanged as well, and the first matching
      // key wins.
      if (ch == '.' || ch == ' ') continue;
      for (auto& k : keys)
        if (k.ch == ch) {
          set(x + i, y + j, k.color);
          break;
        }
    }
    ++j;
  }
}

void Canvas::outline(Color c) {
  // Tests read a snapshot, so pixels set in this pass never spawn more outline and it stays one
  // pixel thick.
  std::vector<Color> copy = px_;
  auto at = [&](int i, int j) {
    return (i < 0 || j < 0 || i >= w_ || j >= h_) ? kClear : copy[std::size_t(j) * w_ + i];
  };
  for (int j = 0; j < h_; ++j)
    for (int i = 0; i < w_; ++i)
      if ((at(i, j) >> 24) == 0 &&
          ((at(i - 1, j) >> 24) || (at(i + 1, j) >> 24) || (at(i, j - 1) >> 24) || (at(i, j + 1) >> 24)))
        set(i, j, c);
}

void Canvas::blit(const Canvas& src, int x, int y) {
  for (int j = 0; j < src.h_; ++j)
    for (int i = 0; i < src.w_; ++i) {
      Color c = src.get(i, j);
      // Any pixel with nonzero alpha replaces the target outright; partial alpha is not blended.
      if (c >> 24) set(x + i, y + j, c);
    }
}

Color mix(Color a, Color b, double t) {
  auto ch = [&](int shift) {
    double va = (a >> shift) & 0xFF, vb = (b >> shift) & 0xFF;
    return std::uint32_t(std::lround(va + (vb - va) * t)) << shift;
  };
  // Alpha is interpolated like the colour channels. Mixing 0x00 and 0xFF at t = 0.5 gives
  // lround(127.5) = 128.
  return ch(24) | ch(16) | ch(8) | ch(0);
}

void Canvas::limitPalette(int maxColors) {
  std::map<Color, long> count;
  for (Color c : px_) ++count[c];
  if (int(count.size()) <= maxColors) return;
  auto dist = [](Color a, Color b) {
    long d = 0;
    for (int shift : {24, 16, 8, 0}) {
      long x = long((a >> shift) & 0xFF) - long((b >> shift) & 0xFF);
      // Alpha differences weigh four times as much, so colours of different opacity are merged
      // last.
      d += x * x * (shift == 24 ? 4 : 1);
    }
    return d;
  };
  std::map<Color, Color> remap;
  while (int(count.size()) > maxColors) {
    // The rarest colour (ties broken by value, so the result never depends on map order luck).
    auto rare = count.begin();
    for (auto it = count.begin(); it != count.end(); ++it)
      if (it->second < rare->second) rare = it;
    Color from = rare->first;
    long n = rare->second;
    count.erase(rare);
    auto best = count.begin();
    for (auto it = count.begin(); it != count.end(); ++it)
      if (dist(from, it->first) < dist(from, best->first)) best = it;
    // The removed colour's pixel count moves to its survivor, so later rarity tests see the merged
    // total.
    best->second += n;
    remap[from] = best->first;
  }
  // Remaps are followed as chains: a colour folded into one that was itself folded later ends at
  // the final survivor.
  for (Color& c : px_) {
    auto it = remap.find(c);
    while (it != remap.end()) {
      c = it->second;
      it = remap.find(c);
    }
  }
}

bool Canvas::savePng(const std::string& path) const {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w_, h_);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return false;
  // The surface is flushed before its raw data is written and marked dirty afterwards, as cairo
  // requires for direct pixel access.
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int j = 0; j < h_; ++j) {
    // Rows are stride bytes apart, which may be more than four bytes per pixel.
    auto* row = reinterpret_cast<std::uint32_t*>(data + std::size_t(j) * stride);
    for (int i = 0; i < w_; ++i) {
      Color c = px_[std::size_t(j) * w_ + i];
      std::uint32_t a = c >> 24;
      // Cairo keeps premultiplied alpha; the PNG writer undoes it again.
      auto pm = [&](int shift) { return (((c >> shift) & 0xFF) * a + 127) / 255 << shift; };
      row[i] = (a << 24) | pm(16) | pm(8) | pm(0);
    }
  }
  cairo_surface_mark_dirty(s);
  cairo_status_t st = cairo_surface_write_to_png(s, path.c_str());
  cairo_surface_destroy(s);
  return st == CAIRO_STATUS_SUCCESS;
}

}  // namespace ag
