// The timer module: frame rate, frame time, the millisecond clock and sleeping.
#pragma once

#include <cstdint>
#include <memory>

#include "kit/display/FPS.hpp"

namespace gale2d::utils {

class GaleTimer {
 public:
  GaleTimer();
  virtual ~GaleTimer() = default;

  // The counter's current rate, read back from its text.
  virtual std::int32_t getFPS();
  // Seconds between the previous frame and this one.
  virtual double getDelta();
  // No averaging is done: the same as getDelta.
  virtual double getAverageDelta();
  // Whole milliseconds since the program started.
  virtual std::int32_t getTime();
  // The handler measures frame time itself.
  virtual void step() {}
  // Blocks the program's only thread: no frame, input or callback runs meanwhile.
  virtual void sleep(std::int32_t ms);

  std::shared_ptr<kit::display::FPS> fps;
};

}  // namespace gale2d::utils
