// Counting the kit's frames: a piece of work that queues itself again runs once in every frame.
#include "kit/display/FPS.hpp"

#include "kit/Lib.hpp"

namespace kit::display {

std::shared_ptr<FPS> FPS::create(double x, double y, std::uint32_t color) {
  std::shared_ptr<FPS> counter(new FPS(x, y, color));
  followNextFrame(counter);
  return counter;
}

void FPS::followNextFrame(std::weak_ptr<FPS> counter) {
  // Lib::step runs the work queued before it started, once, in every frame; work queued while it runs
  // waits for the next frame. The chain ends when the counter is gone or the kit shuts down.
  Lib::runOnEventThread([counter = std::move(counter)] {
    if (auto live = counter.lock()) {
      live->onFrame();
      followNextFrame(counter);
    }
  });
}

void FPS::onFrame() {
  // Ages are taken modulo 2^32, so the count goes on across the clock's wrap.
  const std::uint32_t now = std::uint32_t(Lib::getTimer());
  frameTimes_.push_back(now);
  while (!frameTimes_.empty() && now - frameTimes_.front() >= 1000) frameTimes_.pop_front();
  text = "FPS: " + std::to_string(currentFPS());
}

}  // namespace kit::display
