// A game-pad event: an axis moved, a button, a hat or a ball of pad `device`.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/events/Event.hpp"

namespace kit::events {

class JoystickEvent : public Event {
 public:
  static constexpr const char* AXIS_MOVE = "axisMove";
  static constexpr const char* BUTTON_DOWN = "buttonDown";
  static constexpr const char* BUTTON_UP = "buttonUp";
  static constexpr const char* HAT_MOVE = "hatMove";
  static constexpr const char* BALL_MOVE = "ballMove";

  JoystickEvent(std::string type, std::int32_t device, std::int32_t id, std::vector<double> axis = {})
      : Event(std::move(type)), device(device), id(id), axis(std::move(axis)) {}

  std::int32_t device = 0;
  std::int32_t id = 0;
  std::vector<double> axis;
};

}  // namespace kit::events
