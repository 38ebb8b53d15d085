// A position in pixels.
#pragma once

namespace kit::geom {

struct Point {
  double x = 0;
  double y = 0;
};

}  // namespace kit::geom
