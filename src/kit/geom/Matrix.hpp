// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
#pragma once

#include "kit/geom/Point.hpp"

namespace kit::geom {

class Matrix {
 public:
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Matrix() = default;
  Matrix(double a_, double b_, double c_, double d_, double tx_, double ty_)
      : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}

  void identity() { *this = Matrix(); }
  // Each call appends a step applied after the earlier ones.
  void translate(double dx, double dy);
  void scale(double sx, double sy);
  void rotate(double radians);
  void concat(const Matrix& after);

  Point transformPoint(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  bool isAxisAligned() const { return b == 0 && c == 0; }
  bool operator==(const Matrix&) const = default;
};

}  // namespace kit::geom
