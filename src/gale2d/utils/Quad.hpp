// A source rectangle of an image.
#pragma once

#include "gale2d/utils/Object.hpp"

namespace gale2d::utils {

class Quad : public Object {
 public:
  std::string type() const override { return "gale2d.utils.Quad"; }
};

}  // namespace gale2d::utils
