// A colour record: components 0..255, fractions allowed; replaced, never changed in place by the framework.
#pragma once

namespace gale2d {

struct Color {
  double r = 255;
  double g = 255;
  double b = 255;
  double a = 255;
};

}  // namespace gale2d
