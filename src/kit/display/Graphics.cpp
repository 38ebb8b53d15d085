// Recording and replaying vector drawing.
#include "kit/display/Graphics.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "kit/display/BitmapDataPaint.hpp"
#include "kit/display/ClipGeometry.hpp"
#include "kit/display/Tilesheet.hpp"
#include "kit/geom/ColorTransform.hpp"

namespace kit::display {

void Graphics::lineStyle(double thickness, std::uint32_t color, double alpha) {
  commands_.emplace_back(LineStyle{thickness, color, alpha});
}
void Graphics::beginFill(std::uint32_t color, double alpha) {
  commands_.emplace_back(BeginFill{color, alpha});
}
void Graphics::endFill() { commands_.emplace_back(EndFill{}); }
void Graphics::drawRect(double x, double y, double w, double h) { commands_.emplace_back(Rect{x, y, w, h}); }
void Graphics::drawCircle(double x, double y, double r) { commands_.emplace_back(Circle{x, y, r}); }
void Graphics::moveTo(double x, double y) { commands_.emplace_back(MoveTo{x, y}); }
void Graphics::lineTo(double x, double y) { commands_.emplace_back(LineTo{x, y}); }
void Graphics::drawTileRun(std::shared_ptr<const TileRun> run) {
  commands_.emplace_back(Tiles{std::move(run)});
}

bool Graphics::paintsLike(const Graphics& other) const {
  const auto tiles = [](const Command& c) { return std::holds_alternative<Tiles>(c); };
  return commands_ == other.commands_ && std::none_of(commands_.begin(), commands_.end(), tiles);
}

std::vector<std::shared_ptr<const BitmapData>> Graphics::pictures() const {
  std::vector<std::shared_ptr<const BitmapData>> found;
  for (const auto& c : commands_)
    if (const auto* tiles = std::get_if<Tiles>(&c); tiles && tiles->run && tiles->run->bitmap)
      found.push_back(tiles->run->bitmap);
  return found;
}

namespace {

struct Paint {
  double r, g, b, a;
};

// Opacities that stray a rounding error outside 0..1 are clamped, never refused.
Paint paintOf(std::uint32_t rgb, double alpha) {
  const double a = std::isnan(alpha) ? 0.0 : std::clamp(alpha, 0.0, 1.0);
  const geom::Rgb c = geom::channelsOf(rgb);
  return {c.r, c.g, c.b, a};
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

// A replay's state, carried from one command to the next, and one step per command.
class Graphics::Replay {
 public:
  explicit Replay(cairo_t* cr) : cr_(cr) {}

  void operator()(const LineStyle& c) { line_ = Pen{paintOf(c.color, c.alpha), c.thickness}; }
  void operator()(const BeginFill& c) {
    fillPolygons();
    fill_ = paintOf(c.color, c.alpha);
  }
  void operator()(const EndFill&) {
    fillPolygons();
    fill_.reset();
  }
  void operator()(const Rect& c) {
    if (fill_ && !stroking() && fillOnPixels(c)) return;
    paintShape([&](const clip::Box& box, bool) {
      const Rect r = cutRect(c, box);
      cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
    });
  }
  void operator()(const Circle& c) {
    paintShape([&](const clip::Box& box, bool stroke) { addCircle(c, box, stroke); });
  }
  void operator()(const MoveTo& c) {
    if (fill_) polygons_.push_back({{c.x, c.y}});
    pen_ = {c.x, c.y};
  }
  void operator()(const LineTo& c) {
    if (stroking()) {
      if (linePath_.empty()) linePath_.push_back(pen_);
      linePath_.push_back({c.x, c.y});
    }
    if (fill_) {
      if (polygons_.empty()) polygons_.push_back({pen_});
      polygons_.back().push_back({c.x, c.y});
    }
    pen_ = {c.x, c.y};
  }
  void operator()(const Tiles& c) {
    if (c.run) c.run->render(cr_);
  }

  // Connected pen moves under one line style are stroked as one path, so that their corners are joined
  // and a translucent line paints each point once. A path that ends where it began is closed.
  void strokeLine() {
    if (linePath_.size() >= 2 && stroking()) {
      cairo_save(cr_);
      cairo_new_path(cr_);
      setSource(cr_, line_->paint);
      cairo_set_line_width(cr_, line_->width);
      const clip::Box box = reachFor(cr_, line_->width);
      if (linePath_.size() > 2 && linePath_.front() == linePath_.back()) {
        linePath_.pop_back();
        addPath(cr_, clip::polygon(linePath_, box), true);
      } else {
        addPath(cr_, clip::polyline(linePath_, box), false);
      }
      cairo_stroke(cr_);
      cairo_restore(cr_);
    }
    linePath_.clear();
  }
  // Paints what the last commands left open.
  void finish() {
    strokeLine();
    fillPolygons();
  }

 private:
  struct Pen {
    Paint paint;
    double width;
  };

  bool stroking() const { return line_ && line_->width > 0; }

  // Pen moves under a fill build polygons, filled together when the fill ends.
  void fillPolygons() {
    if (fill_ && !polygons_.empty()) {
      cairo_new_path(cr_);
      const clip::Box box = reachFor(cr_, 0);
      for (const auto& polygon : polygons_) {
        if (polygon.size() >= 2) addPath(cr_, clip::polygon(polygon, box), true);
      }
      setSource(cr_, *fill_);
      cairo_fill(cr_);
    }
    polygons_.clear();
  }

  // A filled rectangle on whole pixels, as the fade cover is, is filled pixel by pixel; false when it is
  // left to cairo. Where that can be done is asked for once, at the first rectangle that could use it.
  bool fillOnPixels(const Rect& c) {
    if (!target_) target_ = paint::pixelTarget(cr_);
    if (!*target_) return false;
    const Rect r = cutRect(c, reachFor(cr_, 0));
    return paint::fillRectangle(**target_, r.x, r.y, r.w, r.h, fill_->r, fill_->g, fill_->b, fill_->a);
  }

  // Fills, then strokes, the path `addShape` adds; it gets the box to cut the path to, and whether the
  // path is to be stroked.
  template <typename AddShape>
  void paintShape(AddShape&& addShape) {
    if (fill_) {
      cairo_save(cr_);
      cairo_new_path(cr_);
      addShape(reachFor(cr_, 0), false);
      setSource(cr_, *fill_);
      cairo_fill(cr_);
      cairo_restore(cr_);
    }
    if (stroking()) {
      cairo_save(cr_);
      cairo_new_path(cr_);
      addShape(reachFor(cr_, line_->width), true);
      setSource(cr_, line_->paint);
      cairo_set_line_width(cr_, line_->width);
      cairo_stroke(cr_);
      cairo_restore(cr_);
    }
  }

  void addCircle(const Circle& c, const clip::Box& box, bool stroke) {
    if (!(c.r > 0) ||
        (c.x - c.r >= box.x0 && c.x + c.r <= box.x1 && c.y - c.r >= box.y0 && c.y + c.r <= box.y1)) {
      cairo_new_sub_path(cr_);
      cairo_arc(cr_, c.x, c.y, c.r, 0, 2 * std::numbers::pi);
      return;
    }
    // A circle reaching far out is flattened here, only where it can show.
    const double tolerance = kTolerance / clip::deviceScale(cr_);
    if (!stroke) return addPath(cr_, clip::disc(c.x, c.y, c.r, box, tolerance), true);
    for (const auto& arc : clip::arcs(c.x, c.y, c.r, box, tolerance)) addPath(cr_, arc, false);
  }

  cairo_t* cr_;
  std::optional<Paint> fill_;
  std::optional<Pen> line_;
  std::vector<std::vector<clip::Point>> polygons_;
  std::vector<clip::Point> linePath_;
  clip::Point pen_{0, 0};
  std::optional<std::optional<paint::PixelTarget>> target_;
};

void Graphics::render(cairo_t* cr) const {
  if (commands_.empty()) return;
  cairo_save(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  Replay replay(cr);
  for (const Command& command : commands_) {
    // Any command but a further pen move ends the line being drawn.
    if (!std::holds_alternative<LineTo>(command)) replay.strokeLine();
    std::visit(replay, command);
  }
  replay.finish();
  cairo_restore(cr);
}

}  // namespace kit::display
