// What the graphics module's draw accepts: something that paints itself at a place, scale and origin.
#pragma once

#include <memory>

#include "gale2d/utils/Object.hpp"
#include "gale2d/utils/Quad.hpp"

namespace gale2d::utils {

class Drawable : public Object {
 public:
  std::string type() const override { return "gale2d.utils.Drawable"; }

  // r is an angle in radians; (ox, oy) is the drawable's own point that lands at (x, y).
  virtual void draw(double /*x*/ = 0, double /*y*/ = 0, double /*r*/ = 0, double /*sx*/ = 1,
                    double /*sy*/ = 1, double /*ox*/ = 0, double /*oy*/ = 0,
                    const std::shared_ptr<Quad>& /*quad*/ = nullptr) {}
};

}  // namespace gale2d::utils
