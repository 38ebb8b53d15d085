// A key pressed or released, by its conventional key code.
#pragma once

#include "kit/events/Event.hpp"

namespace kit::events {

class KeyboardEvent : public Event {
 public:
  static constexpr const char* KEY_DOWN = "keyDown";
  static constexpr const char* KEY_UP = "keyUp";

  KeyboardEvent(std::string type, int keyCode) : Event(std::move(type)), keyCode(keyCode) {}

  int keyCode = 0;
};

}  // namespace kit::events
