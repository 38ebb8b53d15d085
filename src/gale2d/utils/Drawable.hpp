// What the graphics module's draw accepts: something that paints itself at a place, scale and origin.
#pragma once

#include <memory>

#include "gale2d/utils/Object.hpp"
#include "gale2d/utils/Quad.hpp"

namespace gale2d::utils {

class Drawable : public Object {
 public:
  std::string type() const override { return "gale2d.utils.Drawable"; }

  virtual void draw(double /*x*/, double /*y*/, double /*r*/, double /*sx*/, double /*sy*/, double /*ox*/,
                    double /*oy*/, const std::shared_ptr<Quad>& /*quad*/) {}
};

}  // namespace gale2d::utils
