// Control-point editing, affine moves, de Casteljau evaluation and the derivative curve.
#include "gale2d/utils/BezierCurve.hpp"

#include <algorithm>
#include <cmath>

#include "gale2d/Gale.hpp"

namespace gale2d::utils {

// A null list is replaced by a new empty one. Any other list is kept and shared.
BezierCurve::BezierCurve(std::shared_ptr<PointList> vertices)
    : _vertices(vertices ? std::move(vertices) : std::make_shared<PointList>()) {}

void BezierCurve::insertControlPoint(double x, double y, std::int32_t i) {
  auto point = std::make_shared<Point>(Point{x, y});
  const auto n = std::int64_t(_vertices->size());
  std::int64_t at = i;
  // Worked examples with 3 points: i = 5 or i = 3 becomes -1 and appends at 3, i = -2 inserts at
  // 2, and i = -10 gives max(0, -6) = 0, the front.
  if (at >= n) at = -1;
  // Negative positions count from the end, -1 being past the last point; below the front is the front.
  if (at < 0) at = std::max<std::int64_t>(0, n + 1 + at);
  _vertices->insert(_vertices->begin() + at, std::move(point));
}

// Position 0 is excluded, so an empty or single-point curve serves no position at all.
bool BezierCurve::serves(std::int32_t i) const { return i > 0 && std::size_t(i) < _vertices->size(); }

void BezierCurve::setControlPoint(std::int32_t i, double x, double y) {
  if (serves(i)) (*_vertices)[std::size_t(i)] = std::make_shared<Point>(Point{x, y});
}

std::shared_ptr<Point> BezierCurve::getControlPoint(std::int32_t i) {
  return serves(i) ? (*_vertices)[std::size_t(i)] : nullptr;
}

template <typename Move>
void BezierCurve::transform(Move move) {
  // Because each point gets a new record, a point obtained earlier from getControlPoint keeps its
  // old coordinates. The shared list itself shows the new ones.
  const std::size_t n = _vertices->size();
  for (std::size_t i = 0; i < n; ++i) {
    const Point& p = *(*_vertices)[i];
    (*_vertices)[i] = std::make_shared<Point>(move(p.x, p.y));
  }
}

void BezierCurve::translate(double dx, double dy) {
  transform([&](double x, double y) { return Point{x + dx, y + dy}; });
}

void BezierCurve::rotate(double angle, double ox, double oy) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  transform([&](double x, double y) {
    // This is a counter-clockwise rotation by angle radians in y-up axes. For example, rotating
    // (1, 0) by pi/2 about the origin gives (0, 1).
    return Point{(x - ox) * c - (y - oy) * s + ox, (x - ox) * s + (y - oy) * c + oy};
  });
}

void BezierCurve::scale(double factor, double ox, double oy) {
  transform([&](double x, double y) { return Point{(x - ox) * factor + ox, (y - oy) * factor + oy}; });
}

std::shared_ptr<Point> BezierCurve::evaluate(double t) {
  if (t < 0 || t > 1) {
    Gale::newError("Invalid evaluation parameter: must be between 0 and 1");
    return nullptr;
  }
  if (_vertices->size() < 2) {
    Gale::newError("Invalid Bezier curve: Not enough control points.");
    return nullptr;
  }
  // The work is done on copies, so the shared points are left untouched. Each pass k blends
  // neighbours at t, and after n - 1 passes work[0] holds the result. For example, (0,0) and (2,0)
  // at t = 0.25 give x = 0.5.
  std::vector<Point> work;
  work.reserve(_vertices->size());
  for (const auto& p : *_vertices) work.push_back(*p);
  const std::size_t n = work.size();
  for (std::size_t k = 1; k < n; ++k) {
    for (std::size_t i = 0; i < n - k; ++i) {
      work[i].x = work[i + 1].x * t + work[i].x * (1 - t);
      work[i].y = work[i + 1].y * t + work[i].y * (1 - t);
    }
  }
  return std::make_shared<Point>(work[0]);
}

std::shared_ptr<BezierCurve> BezierCurve::getDerivative() {
  const PointList& v = *_vertices;
  auto points = std::make_shared<PointList>();
  if (v.size() >= 2) {
    // Each difference of neighbouring points is scaled by the degree. For example, (0,0), (1,2),
    // (3,2) give (2,4) and (4,0). A curve with fewer than 2 points gives an empty curve.
    const double degree = double(v.size() - 1);
    for (std::size_t i = 0; i + 1 < v.size(); ++i) {
      points->push_back(
          std::make_shared<Point>(Point{(v[i + 1]->x - v[i]->x) * degree, (v[i + 1]->y - v[i]->y) * degree}));
    }
  }
  return std::make_shared<BezierCurve>(points);
}

std::int32_t BezierCurve::getControlPointCount() const { return std::int32_t(_vertices->size()); }

// An empty curve has degree -1.
std::int32_t BezierCurve::getDegree() const { return getControlPointCount() - 1; }

}  // namespace gale2d::utils
