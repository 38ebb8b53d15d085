// The timer module over the kit's frame-rate counter and clock and the system's sleep.
#include "gale2d/utils/GaleTimer.hpp"

#include <charconv>
#include <chrono>
#include <string>
#include <thread>

#include "gale2d/Gale.hpp"
#include "gale2d/Handler.hpp"
#include "kit/Lib.hpp"

namespace gale2d::utils {

GaleTimer::GaleTimer() : fps(kit::display::FPS::create()) {}

std::int32_t GaleTimer::getFPS() {
  const std::string& text = fps->text;
  if (text.size() <= 5) return 0;
  // The text after "FPS: "; a rest that does not start with a number reads as 0.
  const char* first = text.data() + 5;
  const char* last = text.data() + text.size();
  if (*first == '+') ++first;
  std::int32_t value = 0;
  if (std::from_chars(first, last, value).ec != std::errc{}) return 0;
  return value;
}

double GaleTimer::getDelta() { return Gale::handler ? Gale::handler->dt : 0.0; }

double GaleTimer::getAverageDelta() { return getDelta(); }

std::int32_t GaleTimer::getTime() { return kit::Lib::getTimer(); }

void GaleTimer::sleep(std::int32_t ms) {
  std::this_thread::sleep_for(std::chrono::duration<double>(ms / 1000.0));
}

}  // namespace gale2d::utils
