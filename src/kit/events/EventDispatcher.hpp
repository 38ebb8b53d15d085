// Listeners by event type name, called in the order they were added.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "kit/events/Event.hpp"

namespace kit::events {

using Listener = std::function<void(Event&)>;

class EventDispatcher {
 public:
  using ListenerId = std::uint64_t;

  virtual ~EventDispatcher() = default;

  ListenerId addEventListener(const std::string& type, Listener listener);
  void removeEventListener(const std::string& type, ListenerId id);
  bool hasEventListener(const std::string& type) const;
  // Calls every listener of the event's type that was registered when dispatch began.
  void dispatchEvent(Event& event);

 private:
  struct Entry {
    ListenerId id;
    Listener fn;
  };
  std::unordered_map<std::string, std::vector<Entry>> listeners_;
  ListenerId nextId_ = 1;
};

}  // namespace kit::events
