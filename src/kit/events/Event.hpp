// The base event: a type name and the object it was dispatched on.
#pragma once

#include <string>

namespace kit::events {

class EventDispatcher;

class Event {
 public:
  static constexpr const char* ADDED_TO_STAGE = "addedToStage";
  static constexpr const char* ENTER_FRAME = "enterFrame";
  static constexpr const char* RESIZE = "resize";
  static constexpr const char* CLOSE = "close";
  static constexpr const char* SOUND_COMPLETE = "soundComplete";

  explicit Event(std::string type) : type(std::move(type)) {}
  virtual ~Event() = default;

  std::string type;
  EventDispatcher* target = nullptr;
};

}  // namespace kit::events
