// A rectangle of an image, in the image's own pixels: what a quad draw shows and a batch tile is cut from.
#pragma once

#include <cstdint>

#include "gale2d/utils/Object.hpp"

namespace gale2d::utils {

class Quad : public Object {
 public:
  // A copy of a quad's rectangle.
  struct Viewport {
    double x = 0;
    double y = 0;
    std::int32_t width = 1;
    std::int32_t height = 1;
  };

  // sw and sh are the size of the image the quad was made for; -1 leaves that size unknown (0).
  explicit Quad(double x = 0, double y = 0, std::int32_t width = 1, std::int32_t height = 1, double sw = -1,
                double sh = -1);

  std::string type() const override { return "gale2d.utils.Quad"; }

  // Replaces the whole rectangle: a width or height left out is 1, not the earlier value.
  virtual void setViewport(double x = 0, double y = 0, std::int32_t width = 1, std::int32_t height = 1);
  virtual Viewport getViewport() const;

  double _x;
  double _y;
  std::int32_t _width;
  std::int32_t _height;
  std::int32_t _sx = 0;
  std::int32_t _sy = 0;
  double _halfWidth = 0;
  double _halfHeight = 0;
};

}  // namespace gale2d::utils
