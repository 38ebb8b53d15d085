// A frame alarm: counts frames down and runs its action when the count reaches zero; -1 is idle.
#pragma once

#include <cstdint>
#include <functional>

namespace rooms {
class RoomManager;
}

namespace utils {

class Timer {
 public:
  explicit Timer(rooms::RoomManager* manager, std::int32_t alarm = -1) : alarm(alarm), manager(manager) {}
  virtual ~Timer() = default;

  // One frame; dt is ignored, the alarm counts frames.
  virtual void update(double dt);
  // A positive count arms the alarm, -1 disarms it; setting while armed restarts the count.
  virtual void set(std::int32_t count);

  std::int32_t alarm;
  rooms::RoomManager* manager;
  std::function<void()> action;
};

}  // namespace utils
