// Recording and replaying vector drawing.
#include "kit/display/Graphics.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "kit/display/BitmapDataPaint.hpp"
#include "kit/display/Tilesheet.hpp"

namespace kit::display {

void Graphics::lineStyle(double thickness, std::uint32_t color, double alpha) {
  commands_.emplace_back(LineStyle{thickness, color, alpha});
}
void Graphics::beginFill(std::uint32_t color, double alpha) { commands_.emplace_back(BeginFill{color, alpha}); }
void Graphics::endFill() { commands_.emplace_back(EndFill{}); }
void Graphics::drawRect(double x, double y, double w, double h) { commands_.emplace_back(Rect{x, y, w, h}); }
void Graphics::drawCircle(double x, double y, double r) { commands_.emplace_back(Circle{x, y, r}); }
void Graphics::moveTo(double x, double y) { commands_.emplace_back(MoveTo{x, y}); }
void Graphics::lineTo(double x, double y) { commands_.emplace_back(LineTo{x, y}); }
void Graphics::drawTileRun(std::shared_ptr<const TileRun> run) { commands_.emplace_back(Tiles{std::move(run)}); }

namespace {

struct Paint {
  double r, g, b, a;
};

// Opacities that stray a rounding error outside 0..1 are clamped, never refused.
Paint paintOf(std::uint32_t rgb, double alpha) {
  const double a = std::isnan(alpha) ? 0.0 : std::clamp(alpha, 0.0, 1.0);
  return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, a};
}

void setSource(cairo_t* cr, const Paint& p) { cairo_set_source_rgba(cr, p.r, p.g, p.b, p.a); }

}  // namespace

bool Graphics::filledRectangles(std::vector<FilledRectangle>& out) const {
  // The same fill state as render keeps; anything that could stroke or build a path is refused.
  Paint fill;
  bool filling = false;
  for (const Command& command : commands_) {
    if (const auto* c = std::get_if<BeginFill>(&command)) {
      fill = paintOf(c->color, c->alpha);
      filling = true;
    } else if (std::holds_alternative<EndFill>(command)) {
      filling = false;
    } else if (const auto* c = std::get_if<Rect>(&command)) {
      if (filling) out.push_back({c->x, c->y, c->w, c->h, fill.r, fill.g, fill.b, fill.a});
    } else {
      return false;
    }
  }
  return true;
}

void Graphics::render(cairo_t* cr) const {
  if (commands_.empty()) return;
  cairo_save(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);

  std::optional<Paint> fill;
  std::optional<std::pair<Paint, double>> line;
  // Pen moves under a fill build polygons, filled together when the fill ends.
  std::vector<std::vector<std::pair<double, double>>> polygons;
  double penX = 0, penY = 0;
  // Where the layer could be painted directly; asked for once, at the first shape that could use it.
  std::optional<std::optional<paint::PixelTarget>> target;

  auto fillPath = [&] {
    if (fill && !polygons.empty()) {
      cairo_new_path(cr);
      for (const auto& poly : polygons) {
        if (poly.size() < 2) continue;
        cairo_move_to(cr, poly[0].first, poly[0].second);
        for (std::size_t i = 1; i < poly.size(); ++i) cairo_line_to(cr, poly[i].first, poly[i].second);
        cairo_close_path(cr);
      }
      setSource(cr, *fill);
      cairo_fill(cr);
    }
    polygons.clear();
  };
  auto strokeSegment = [&](double x0, double y0, double x1, double y1) {
    if (!line || line->second <= 0) return;
    cairo_save(cr);
    cairo_new_path(cr);
    setSource(cr, line->first);
    cairo_set_line_width(cr, line->second);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
    cairo_restore(cr);
  };
  auto shape = [&](auto&& addPath) {
    if (fill) {
      cairo_save(cr);
      cairo_new_path(cr);
      addPath();
      setSource(cr, *fill);
      cairo_fill(cr);
      cairo_restore(cr);
    }
    if (line && line->second > 0) {
      cairo_save(cr);
      cairo_new_path(cr);
      addPath();
      setSource(cr, line->first);
      cairo_set_line_width(cr, line->second);
      cairo_stroke(cr);
      cairo_restore(cr);
    }
  };

  for (const Command& command : commands_) {
    std::visit(
        [&](const auto& c) {
          using T = std::decay_t<decltype(c)>;
          if constexpr (std::is_same_v<T, LineStyle>) {
            line.emplace(paintOf(c.color, c.alpha), c.thickness);
          } else if constexpr (std::is_same_v<T, BeginFill>) {
            fillPath();
            fill = paintOf(c.color, c.alpha);
          } else if constexpr (std::is_same_v<T, EndFill>) {
            fillPath();
            fill.reset();
          } else if constexpr (std::is_same_v<T, Rect>) {
            // A filled rectangle on whole pixels, as the fade cover is, is filled pixel by pixel.
            if (fill && !(line && line->second > 0)) {
              if (!target) target = paint::pixelTarget(cr);
              if (*target && paint::fillRectangle(**target, c.x, c.y, c.w, c.h, fill->r, fill->g, fill->b, fill->a))
                return;
            }
            shape([&] { cairo_rectangle(cr, c.x, c.y, c.w, c.h); });
          } else if constexpr (std::is_same_v<T, Circle>) {
            shape([&] {
              cairo_new_sub_path(cr);
              cairo_arc(cr, c.x, c.y, c.r, 0, 2 * std::numbers::pi);
            });
          } else if constexpr (std::is_same_v<T, MoveTo>) {
            if (fill) polygons.push_back({{c.x, c.y}});
            penX = c.x;
            penY = c.y;
          } else if constexpr (std::is_same_v<T, LineTo>) {
            strokeSegment(penX, penY, c.x, c.y);
            if (fill) {
              if (polygons.empty()) polygons.push_back({{penX, penY}});
              polygons.back().emplace_back(c.x, c.y);
            }
            penX = c.x;
            penY = c.y;
          } else if constexpr (std::is_same_v<T, Tiles>) {
            if (c.run) c.run->render(cr);
          }
        },
        command);
  }
  fillPath();
  cairo_restore(cr);
}

}  // namespace kit::display
