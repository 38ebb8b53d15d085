// Frame alarm stepping.
#include "utils/Timer.hpp"

#include <limits>

namespace utils {

void Timer::update(double /*dt*/) {
  if (alarm == -1) return;
  // A count set below -1 never fires and keeps falling; stop at the floor rather than overflow.
  if (alarm == std::numeric_limits<std::int32_t>::min()) return;
  --alarm;
  if (alarm == 0) {
    // Idle before the action runs, so the action may re-arm its own alarm.
    alarm = -1;
    if (action) action();
  }
}

void Timer::set(std::int32_t count) { alarm = count; }

}  // namespace utils
