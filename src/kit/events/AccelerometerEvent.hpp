// A reading of the device's accelerometer.
#pragma once

#include "kit/events/Event.hpp"

namespace kit::events {

class AccelerometerEvent : public Event {
 public:
  static constexpr const char* UPDATE = "update";

  // Every event built here has the type UPDATE, and the three readings are stored exactly as
  // passed, with no scaling or checks.
  AccelerometerEvent(double x, double y, double z)
      : Event(UPDATE), accelerationX(x), accelerationY(y), accelerationZ(z) {}

  double accelerationX = 0;
  double accelerationY = 0;
  double accelerationZ = 0;
};

}  // namespace kit::events
