// One game pad, read from the handler's pad record of the same number.
#pragma once

#include <cstdint>

#include "gale2d/utils/Object.hpp"

namespace gale2d::utils {

class Joystick : public Object {
 public:
  explicit Joystick(std::int32_t id) : _id(id) {}
  std::string type() const override { return "gale2d.utils.Joystick"; }

  std::int32_t _id;
};

}  // namespace gale2d::utils
