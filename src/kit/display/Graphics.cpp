// Recording and replaying vector drawing.
#include "kit/display/Graphics.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "kit/display/BitmapDataPaint.hpp"
#include "kit/display/ClipGeometry.hpp"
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

// What geometry is cut to before cairo sees it: what can show, with room for an outline of this width
// and its mitred corners.
clip::Box reachFor(cairo_t* cr, double lineWidth) {
  return clip::reach(cr, clip::kMargin + 8 * lineWidth * clip::deviceScale(cr));
}

void addPath(cairo_t* cr, const std::vector<clip::Point>& points, bool closed) {
  if (points.size() < 2) return;
  cairo_move_to(cr, points[0].x, points[0].y);
  for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
  if (closed) cairo_close_path(cr);
}

// Cairo's own flattening tolerance, in device pixels.
constexpr double kTolerance = 0.1;

// A rectangle reaching out of the box, cut to it; one inside it, untouched.
template <typename R>
R cutRect(const R& r, const clip::Box& box) {
  if (box.holds({r.x, r.y}) && box.holds({r.x + r.w, r.y + r.h})) return r;
  const double x0 = std::clamp(r.x, box.x0, box.x1), y0 = std::clamp(r.y, box.y0, box.y1);
  const double x1 = std::clamp(r.x + r.w, box.x0, box.x1), y1 = std::clamp(r.y + r.h, box.y0, box.y1);
  return {x0, y0, x1 - x0, y1 - y0};
}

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
  std::vector<std::vector<clip::Point>> polygons;
  double penX = 0, penY = 0;
  // Where the layer could be painted directly; asked for once, at the first shape that could use it.
  std::optional<std::optional<paint::PixelTarget>> target;

  auto fillPath = [&] {
    if (fill && !polygons.empty()) {
      cairo_new_path(cr);
      const clip::Box box = reachFor(cr, 0);
      for (const auto& poly : polygons) {
        if (poly.size() >= 2) addPath(cr, clip::polygon(poly, box), true);
      }
      setSource(cr, *fill);
      cairo_fill(cr);
    }
    polygons.clear();
  };
  // Connected pen moves under one line style are stroked as one path, so that their corners are joined
  // and a translucent line paints each point once. A path that ends where it began is closed.
  std::vector<clip::Point> stroke;
  auto strokePath = [&] {
    if (stroke.size() >= 2 && line && line->second > 0) {
      cairo_save(cr);
      cairo_new_path(cr);
      setSource(cr, line->first);
      cairo_set_line_width(cr, line->second);
      const clip::Box box = reachFor(cr, line->second);
      if (stroke.size() > 2 && stroke.front() == stroke.back()) {
        stroke.pop_back();
        addPath(cr, clip::polygon(stroke, box), true);
      } else {
        addPath(cr, clip::polyline(stroke, box), false);
      }
      cairo_stroke(cr);
      cairo_restore(cr);
    }
    stroke.clear();
  };
  // `addShape` gets the box its path is cut to, and whether the path is to be stroked.
  auto shape = [&](auto&& addShape) {
    if (fill) {
      cairo_save(cr);
      cairo_new_path(cr);
      addShape(reachFor(cr, 0), false);
      setSource(cr, *fill);
      cairo_fill(cr);
      cairo_restore(cr);
    }
    if (line && line->second > 0) {
      cairo_save(cr);
      cairo_new_path(cr);
      addShape(reachFor(cr, line->second), true);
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
          if constexpr (!std::is_same_v<T, LineTo>) strokePath();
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
              const Rect r = cutRect(c, reachFor(cr, 0));
              if (*target &&
                  paint::fillRectangle(**target, r.x, r.y, r.w, r.h, fill->r, fill->g, fill->b, fill->a))
                return;
            }
            shape([&](const clip::Box& box, bool) {
              const Rect r = cutRect(c, box);
              cairo_rectangle(cr, r.x, r.y, r.w, r.h);
            });
          } else if constexpr (std::is_same_v<T, Circle>) {
            shape([&](const clip::Box& box, bool stroking) {
              if (!(c.r > 0) || (c.x - c.r >= box.x0 && c.x + c.r <= box.x1 && c.y - c.r >= box.y0 &&
                                 c.y + c.r <= box.y1)) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, c.x, c.y, c.r, 0, 2 * std::numbers::pi);
                return;
              }
              // A circle reaching far out is flattened here, only where it can show.
              const double tolerance = kTolerance / clip::deviceScale(cr);
              if (!stroking) return addPath(cr, clip::disc(c.x, c.y, c.r, box, tolerance), true);
              for (const auto& arc : clip::arcs(c.x, c.y, c.r, box, tolerance)) addPath(cr, arc, false);
            });
          } else if constexpr (std::is_same_v<T, MoveTo>) {
            if (fill) polygons.push_back({{c.x, c.y}});
            penX = c.x;
            penY = c.y;
          } else if constexpr (std::is_same_v<T, LineTo>) {
            if (line && line->second > 0) {
              if (stroke.empty()) stroke.push_back({penX, penY});
              stroke.push_back({c.x, c.y});
            }
            if (fill) {
              if (polygons.empty()) polygons.push_back({{penX, penY}});
              polygons.back().push_back({c.x, c.y});
            }
            penX = c.x;
            penY = c.y;
          } else if constexpr (std::is_same_v<T, Tiles>) {
            if (c.run) c.run->render(cr);
          }
        },
        command);
  }
  strokePath();
  fillPath();
  cairo_restore(cr);
}

}  // namespace kit::display
