// One touch point: where it last came down or lifted, and whether it is down.
#pragma once

#include <cstdint>

#include "gale2d/utils/Object.hpp"

namespace gale2d::utils {

class Touch : public Object {
 public:
  struct Vec {
    double x;
    double y;
  };

  explicit Touch(std::int32_t id) : _id(id) {}
  std::string type() const override { return "gale2d.utils.Touch"; }

  virtual double getX() const { return _x; }
  virtual double getY() const { return _y; }
  virtual bool isDown() const { return _isDown; }
  virtual Vec getPosition() const { return {_x, _y}; }
  virtual Vec getSize() const { return {_sizeX, _sizeY}; }
  virtual double getPressure() const { return _pressure; }

  std::int32_t _id;
  bool _isDown = false;
  double _pressure = 1.0;
  double _x = 0;
  double _y = 0;
  double _sizeX = 0;
  double _sizeY = 0;
};

}  // namespace gale2d::utils
