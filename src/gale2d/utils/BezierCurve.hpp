// A Bezier curve over a list of control points that its creator shares with it.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <vector>

#include "gale2d/utils/Object.hpp"

namespace gale2d::utils {

// A point record of curves and polygons.
struct Point {
  double x = 0;
  double y = 0;
};
using PointList = std::vector<std::shared_ptr<Point>>;

class BezierCurve : public Object {
 public:
  // The curve keeps this very list: points added through it or through the curve are seen by both.
  explicit BezierCurve(std::shared_ptr<PointList> vertices);
  std::string type() const override { return "gale2d.utils.BezierCurve"; }

  // -1 or any position past the end appends, -2 goes before the last point, and so on from the end.
  virtual void insertControlPoint(double x, double y, std::int32_t i = -1);
  // Serves positions 1 to count - 1 only; position 0 is left alone.
  virtual void setControlPoint(std::int32_t i, double x, double y);
  virtual void translate(double dx, double dy);
  virtual void rotate(double angle, double ox = 0, double oy = 0);
  virtual void scale(double factor, double ox = 0, double oy = 0);
  // The point at t in [0, 1]; none, with an error reported, outside it or with fewer than 2 points.
  virtual std::shared_ptr<Point> evaluate(double t);
  virtual std::shared_ptr<BezierCurve> getDerivative();
  // The curve is not turned into line points: always none.
  virtual std::shared_ptr<PointList> render(std::int32_t = 5) { return nullptr; }
  // The stored record itself at positions 1 to count - 1; none elsewhere, position 0 included.
  virtual std::shared_ptr<Point> getControlPoint(std::int32_t i);
  virtual std::int32_t getControlPointCount() const;
  virtual std::int32_t getDegree() const;
  virtual void subdivide(const std::any&, std::int32_t) {}

  std::shared_ptr<PointList> _vertices;

 private:
  bool serves(std::int32_t i) const;
  // Replaces every point by a new record at its image under `move`.
  template <typename Move>
  void transform(Move move);
};

}  // namespace gale2d::utils
