// A touch point coming down or lifting.
#pragma once

#include <cstdint>
#include <optional>

#include "kit/events/Event.hpp"

namespace kit::events {

class TouchEvent : public Event {
 public:
  static constexpr const char* TOUCH_BEGIN = "touchBegin";
  static constexpr const char* TOUCH_END = "touchEnd";

  // Only the id and the position come through the constructor; sizeX, sizeY and pressure stay 0, 0
  // and empty unless assigned afterwards.
  TouchEvent(std::string type, std::int32_t touchPointID, double stageX, double stageY)
      : Event(std::move(type)), touchPointID(touchPointID), stageX(stageX), stageY(stageY) {}

  std::int32_t touchPointID = 0;
  double stageX = 0;
  double stageY = 0;
  double sizeX = 0;
  double sizeY = 0;
  // Empty when no pressure is known, which is distinct from a reading of 0.
  std::optional<double> pressure;
};

}  // namespace kit::events
