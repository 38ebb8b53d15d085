// The device's accelerometer; desktops have none, so nothing ever reports a reading.
#pragma once

#include "kit/events/EventDispatcher.hpp"

namespace kit::sensors {

class Accelerometer : public events::EventDispatcher {
 public:
  static bool isSupported() { return false; }
};

}  // namespace kit::sensors
