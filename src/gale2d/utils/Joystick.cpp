// Pad queries over the handler's pad records.
#include "gale2d/utils/Joystick.hpp"

#include "gale2d/Gale.hpp"
#include "gale2d/Handler.hpp"

namespace gale2d::utils {

PadRecord* Joystick::record() const {
  const auto& handler = Gale::handler;
  if (!handler || _id < 0 || std::size_t(_id) >= handler->joysticks.size()) return nullptr;
  return &handler->joysticks[std::size_t(_id)];
}

std::int32_t Joystick::getAxis(std::int32_t axis) const {
  const PadRecord* r = record();
  if (!r || axis < 0 || std::size_t(axis) >= r->axes.size()) return 0;
  return r->axes[std::size_t(axis)];
}

std::vector<std::int32_t>& Joystick::getAxes() const {
  if (PadRecord* r = record()) return r->axes;
  // A pad without a record has no axes; hand out an empty list that nothing else reads.
  thread_local std::vector<std::int32_t> none;
  none.clear();
  return none;
}

bool Joystick::isDown(std::int32_t button) const {
  const PadRecord* r = record();
  return r && button >= 0 && std::size_t(button) < r->buttons.size() && r->buttons[std::size_t(button)];
}

std::int32_t Joystick::getAxisCount() const {
  const PadRecord* r = record();
  return r ? r->axisCount : 0;
}

}  // namespace gale2d::utils
