// The event module: there is no event queue to read or feed; only quitting does something.
#pragma once

#include <any>
#include <cstddef>
#include <string>

namespace gale2d::utils {

class GaleEvent {
 public:
  virtual ~GaleEvent() = default;

  virtual void clear() {}
  virtual std::nullptr_t poll() { return nullptr; }
  // Answers at once; it never blocks.
  virtual std::nullptr_t wait() { return nullptr; }
  virtual void pump() {}
  // The event is dropped.
  virtual void push(const std::string&, const std::any& = {}, const std::any& = {}, const std::any& = {},
                    const std::any& = {}) {}
  // Runs the game's `quit` callback when set, then ends the process with code 0; nothing cancels it.
  [[noreturn]] virtual void quit();
};

}  // namespace gale2d::utils
