// Listener bookkeeping and dispatch.
#include "kit/events/EventDispatcher.hpp"

#include <algorithm>

namespace kit::events {

EventDispatcher::ListenerId EventDispatcher::addEventListener(const std::string& type, Listener listener) {
  const ListenerId id = nextId_++;
  listeners_[type].push_back({id, std::move(listener)});
  return id;
}

void EventDispatcher::removeEventListener(const std::string& type, ListenerId id) {
  auto it = listeners_.find(type);
  if (it == listeners_.end()) return;
  std::erase_if(it->second, [id](const Entry& e) { return e.id == id; });
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
  auto it = listeners_.find(type);
  return it != listeners_.end() && !it->second.empty();
}

void EventDispatcher::dispatchEvent(Event& event) {
  auto it = listeners_.find(event.type);
  if (it == listeners_.end()) return;
  event.target = this;
  // A listener may add or remove listeners; work on a snapshot so the walk stays valid.
  const std::vector<Entry> snapshot = it->second;
  for (const Entry& e : snapshot) e.fn(event);
}

}  // namespace kit::events
