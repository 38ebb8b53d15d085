// Cutting outlines, lines and circles to a box: Sutherland-Hodgman for straight edges, and the arcs of a
// circle found from where it crosses the box's sides.
#include "kit/display/ClipGeometry.hpp"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace kit::display::clip {

namespace {

constexpr double kTurn = 2 * std::numbers::pi;

// The four half-planes whose meet is the box.
enum class Side { LEFT, RIGHT, TOP, BOTTOM };
constexpr std::array<Side, 4> kSides = {Side::LEFT, Side::RIGHT, Side::TOP, Side::BOTTOM};

bool inside(const Point& p, Side side, const Box& box) {
  switch (side) {
    case Side::LEFT:
      return p.x >= box.x0;
    case Side::RIGHT:
      return p.x <= box.x1;
    case Side::TOP:
      return p.y >= box.y0;
    case Side::BOTTOM:
      return p.y <= box.y1;
  }
  return false;
}

// Where the segment from a to b crosses the side's line; the coordinate on the line is set exactly.
Point crossing(const Point& a, const Point& b, Side side, const Box& box) {
  if (side == Side::LEFT || side == Side::RIGHT) {
    const double x = side == Side::LEFT ? box.x0 : box.x1;
    return {x, a.y + (x - a.x) / (b.x - a.x) * (b.y - a.y)};
  }
  const double y = side == Side::TOP ? box.y0 : box.y1;
  return {a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x), y};
}

// One Sutherland-Hodgman pass. A point that is not a number is outside every side, and so dropped.
std::vector<Point> cut(const std::vector<Point>& in, Side side, const Box& box, bool closed) {
  std::vector<Point> out;
  const std::size_t n = in.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Point& here = in[i];
    const bool hereIn = inside(here, side, box);
    if (closed || i > 0) {
      const Point& before = in[(i + n - 1) % n];
      if (inside(before, side, box) != hereIn) {
        const Point p = crossing(before, here, side, box);
        if (std::isfinite(p.x) && std::isfinite(p.y)) out.push_back(p);
      }
    }
    if (hereIn) out.push_back(here);
  }
  return out;
}

std::vector<Point> cutAll(std::vector<Point> points, const Box& box, bool closed) {
  if (std::all_of(points.begin(), points.end(), [&box](const Point& p) { return box.holds(p); }))
    return points;
  for (Side side : kSides) points = cut(points, side, box, closed);
  return points;
}

// A place on the box's outline, as a number from 0 to 4 growing the way the circle's angle grows:
// along the top from (x0, y0), down the right side, back along the bottom, up the left side.
double around(const Point& p, int edge, const Box& box) {
  const double w = box.x1 - box.x0, h = box.y1 - box.y0;
  switch (edge) {
    case 0:
      return std::clamp((p.x - box.x0) / w, 0.0, 1.0);
    case 1:
      return 1 + std::clamp((p.y - box.y0) / h, 0.0, 1.0);
    case 2:
      return 2 + std::clamp((box.x1 - p.x) / w, 0.0, 1.0);
    default:
      return 3 + std::clamp((box.y1 - p.y) / h, 0.0, 1.0);
  }
}

Point corner(int k, const Box& box) {
  switch (k % 4) {
    case 0:
      return {box.x0, box.y0};
    case 1:
      return {box.x1, box.y0};
    case 2:
      return {box.x1, box.y1};
    default:
      return {box.x0, box.y1};
  }
}

struct Crossing {
  double angle;
  int edge;  // as in `around`
};

// The arcs of the circle inside the box, as angle ranges [from, to] with to > from, in angle order, each
// with the edges it enters by and leaves by. None when the circle does not enter the box.
struct Arc {
  Crossing from, to;
};

std::vector<Arc> insideArcs(double cx, double cy, double r, const Box& box) {
  std::vector<Crossing> crossings;
  const auto add = [&crossings](double angle, int edge) {
    angle = std::fmod(angle, kTurn);
    if (angle < 0) angle += kTurn;
    crossings.push_back({angle, edge});
  };
  // Where the circle meets each side's line, inside the box's side or not: the arcs between are then
  // wholly inside or wholly outside.
  for (const auto& [x, edge] : {std::pair{box.x1, 1}, std::pair{box.x0, 3}}) {
    if (std::abs(x - cx) > r) continue;
    const double a = std::acos(std::clamp((x - cx) / r, -1.0, 1.0));
    add(a, edge);
    add(-a, edge);
  }
  for (const auto& [y, edge] : {std::pair{box.y0, 0}, std::pair{box.y1, 2}}) {
    if (std::abs(y - cy) > r) continue;
    const double a = std::asin(std::clamp((y - cy) / r, -1.0, 1.0));
    add(a, edge);
    add(std::numbers::pi - a, edge);
  }
  std::sort(crossings.begin(), crossings.end(),
            [](const Crossing& a, const Crossing& b) { return a.angle < b.angle; });
  std::vector<Arc> arcs;
  for (std::size_t i = 0; i < crossings.size(); ++i) {
    Crossing from = crossings[i], to = crossings[(i + 1) % crossings.size()];
    if (i + 1 == crossings.size()) to.angle += kTurn;
    if (!(to.angle > from.angle)) continue;
    const double middle = (from.angle + to.angle) / 2;
    if (box.holds({cx + r * std::cos(middle), cy + r * std::sin(middle)})) arcs.push_back({from, to});
  }
  return arcs;
}

// Points along the arc from one angle to the other, no chord farther than `tolerance` from the arc.
void flatten(double cx, double cy, double r, double from, double to, double tolerance,
             std::vector<Point>& out) {
  const double ratio = tolerance / r;
  // The small-angle form stays exact where 1 - ratio would round to 1.
  const double step = ratio < 1e-3 ? 2 * std::sqrt(2 * ratio) : 2 * std::acos(std::max(-1.0, 1 - ratio));
  // An arc inside the box is never longer than the box's outline, which bounds the count; the cap only
  // guards against radii too large for doubles to place points on at all.
  const double count = std::ceil((to - from) / step);
  const int n = int(std::clamp(std::isfinite(count) ? count : 1.0, 1.0, 100000.0));
  for (int j = 0; j <= n; ++j) {
    const double a = from + (to - from) * j / n;
    out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
}

bool circleIsUsable(double cx, double cy, double r) {
  return std::isfinite(cx) && std::isfinite(cy) && std::isfinite(r) && r > 0;
}

bool circleInside(double cx, double cy, double r, const Box& box) {
  return cx - r >= box.x0 && cx + r <= box.x1 && cy - r >= box.y0 && cy + r <= box.y1;
}

}  // namespace

Box reach(cairo_t* cr, double margin) {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
  cairo_restore(cr);
  constexpr double inf = std::numeric_limits<double>::infinity();
  Box box{inf, inf, -inf, -inf};
  for (auto [x, y] : {std::pair{x0 - margin, y0 - margin}, std::pair{x1 + margin, y0 - margin},
                      std::pair{x0 - margin, y1 + margin}, std::pair{x1 + margin, y1 + margin}}) {
    cairo_device_to_user(cr, &x, &y);
    box.x0 = std::min(box.x0, x), box.x1 = std::max(box.x1, x);
    box.y0 = std::min(box.y0, y), box.y1 = std::max(box.y1, y);
  }
  return box;
}

double deviceScale(cairo_t* cr) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  return std::max(std::hypot(m.xx, m.yx), std::hypot(m.xy, m.yy));
}

std::vector<Point> polygon(const std::vector<Point>& points, const Box& box) {
  return cutAll(points, box, true);
}

std::vector<Point> polyline(const std::vector<Point>& points, const Box& box) {
  return cutAll(points, box, false);
}

std::vector<Point> disc(double cx, double cy, double r, const Box& box, double tolerance) {
  if (!circleIsUsable(cx, cy, r)) return {};
  std::vector<Point> out;
  if (circleInside(cx, cy, r, box)) {
    flatten(cx, cy, r, 0, kTurn, tolerance, out);
    return out;
  }
  const std::vector<Arc> arcs = insideArcs(cx, cy, r, box);
  if (arcs.empty()) {
    // The circle stays out of the box: the box is wholly inside the disc, or wholly outside it.
    const double dx = (box.x0 + box.x1) / 2 - cx, dy = (box.y0 + box.y1) / 2 - cy;
    if (std::hypot(dx, dy) > r) return {};
    return {corner(0, box), corner(1, box), corner(2, box), corner(3, box)};
  }
  // The disc's part of the box is convex, its outline an arc, then the box's outline as far as the next
  // arc, both taken the same way round.
  for (std::size_t i = 0; i < arcs.size(); ++i) {
    const Arc& arc = arcs[i];
    flatten(cx, cy, r, arc.from.angle, arc.to.angle, tolerance, out);
    const Arc& next = arcs[(i + 1) % arcs.size()];
    const double leave = around(out.back(), arc.to.edge, box);
    const Point enter{cx + r * std::cos(next.from.angle), cy + r * std::sin(next.from.angle)};
    double back = around(enter, next.from.edge, box);
    if (back <= leave) back += 4;
    for (int k = int(std::floor(leave)) + 1; k < back; ++k) out.push_back(corner(k, box));
  }
  return out;
}

std::vector<std::vector<Point>> arcs(double cx, double cy, double r, const Box& box, double tolerance) {
  std::vector<std::vector<Point>> out;
  if (!circleIsUsable(cx, cy, r)) return out;
  if (circleInside(cx, cy, r, box)) {
    out.emplace_back();
    flatten(cx, cy, r, 0, kTurn, tolerance, out.back());
    return out;
  }
  for (const Arc& arc : insideArcs(cx, cy, r, box)) {
    out.emplace_back();
    flatten(cx, cy, r, arc.from.angle, arc.to.angle, tolerance, out.back());
  }
  return out;
}

}  // namespace kit::display::clip
