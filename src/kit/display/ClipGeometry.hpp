// Vector geometry cut to the part of the plane a cairo context can paint, plus a wide margin, before it
// reaches cairo: cairo keeps coordinates in 24.8 fixed point, which wraps a few million pixels out.
#pragma once

#include <vector>

#include "kit/display/CairoHandles.hpp"

namespace kit::display::clip {

struct Point {
  double x, y;
  bool operator==(const Point&) const = default;
};

// An axis-aligned box in user space.
struct Box {
  double x0, y0, x1, y1;
  bool holds(const Point& p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

// Device pixels kept around what can show: far more than any outline reaches, far less than overflows.
inline constexpr double kMargin = 1 << 16;

// The user-space box around everything `cr` can paint, `margin` device pixels wider on every side.
Box reach(cairo_t* cr, double margin = kMargin);
// How many device pixels one user unit spans at most, along either axis.
double deviceScale(cairo_t* cr);

// A closed outline cut to the box. Inside the box it covers exactly what the outline covers, under either
// fill rule: the parts outside are replaced by runs along the box's edges.
std::vector<Point> polygon(const std::vector<Point>& points, const Box& box);
// An open line cut to the box the same way. Stroked no wider than the margin, it shows what the line
// would have shown.
std::vector<Point> polyline(const std::vector<Point>& points, const Box& box);
// The outline of the part of a disc inside the box, its arcs flattened to within `tolerance`.
std::vector<Point> disc(double cx, double cy, double radius, const Box& box, double tolerance);
// The arcs of a circle that lie inside the box, each flattened to within `tolerance`, in order.
std::vector<std::vector<Point>> arcs(double cx, double cy, double radius, const Box& box, double tolerance);

}  // namespace kit::display::clip
