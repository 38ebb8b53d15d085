// A frame-rate counter: its text reads "FPS: " and the frames shown in the last second.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace kit::display {

// The counter counts the kit's frames whether or not anything shows it: it follows every frame
// itself instead of waiting for a display-list frame event.
class FPS : public std::enable_shared_from_this<FPS> {
 public:
  static std::shared_ptr<FPS> create(double x = 10, double y = 10, std::uint32_t color = 0x000000);

  double x;
  double y;
  std::uint32_t textColor;
  std::string text = "FPS: 0";

  // The rate over the second up to now.
  std::int32_t currentFPS() const { return std::int32_t(frameTimes_.size()); }

 private:
  FPS(double x, double y, std::uint32_t color) : x(x), y(y), textColor(color) {}
  void onFrame();
  static void followNextFrame(std::weak_ptr<FPS> counter);

  std::deque<std::uint32_t> frameTimes_;
};

}  // namespace kit::display
