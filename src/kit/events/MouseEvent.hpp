// A left-button press or release, or a wheel turn, at a stage position.
#pragma once

#include <cstdint>

#include "kit/events/Event.hpp"

namespace kit::events {

class MouseEvent : public Event {
 public:
  static constexpr const char* MOUSE_DOWN = "mouseDown";
  static constexpr const char* MOUSE_UP = "mouseUp";
  static constexpr const char* MOUSE_WHEEL = "mouseWheel";

  MouseEvent(std::string type, double stageX, double stageY, std::int32_t delta = 0)
      : Event(std::move(type)), stageX(stageX), stageY(stageY), delta(delta) {}

  double stageX = 0;
  double stageY = 0;
  std::int32_t delta = 0;  // wheel notches, positive upwards
};

}  // namespace kit::events
