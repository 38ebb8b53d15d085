// Appending affine steps.
#include "kit/geom/Matrix.hpp"

#include <cmath>

namespace kit::geom {

void Matrix::translate(double dx, double dy) {
  tx += dx;
  ty += dy;
}

// Scales the already transformed result, translation included: translate(10, 0) then scale(2, 1)
// leaves tx at 20, so the origin lands at x 20.
void Matrix::scale(double sx, double sy) {
  a *= sx;
  c *= sx;
  tx *= sx;
  b *= sy;
  d *= sy;
  ty *= sy;
}

void Matrix::rotate(double radians) {
  concat(Matrix(std::cos(radians), std::sin(radians), -std::sin(radians), std::cos(radians), 0, 0));
}

// The result maps p to m(this(p)): this matrix's translation is carried through m, and m's own
// translation is added last, untransformed.
void Matrix::concat(const Matrix& m) {
  Matrix r;
  r.a = m.a * a + m.c * b;
  r.b = m.b * a + m.d * b;
  r.c = m.a * c + m.c * d;
  r.d = m.b * c + m.d * d;
  r.tx = m.a * tx + m.c * ty + m.tx;
  r.ty = m.b * tx + m.d * ty + m.ty;
  *this = r;
}

}  // namespace kit::geom
