// The system module: facts about the platform, answered with fixed values where it cannot serve them.
#pragma once

namespace gale2d::utils {

class GaleSystem {
 public:
  virtual ~GaleSystem() = default;
  // There is no accelerometer on the desktop.
  virtual bool isAccelerometerSupported() const { return false; }
};

}  // namespace gale2d::utils
