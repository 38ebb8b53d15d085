// The window gaining or losing the input focus.
#pragma once

#include "kit/events/Event.hpp"

namespace kit::events {

class FocusEvent : public Event {
 public:
  static constexpr const char* FOCUS_IN = "focusIn";
  static constexpr const char* FOCUS_OUT = "focusOut";

  using Event::Event;
};

}  // namespace kit::events
