// The joystick module's pad list and name table.
#include "gale2d/utils/GaleJoystick.hpp"

#include "gale2d/Gale.hpp"
#include "gale2d/Handler.hpp"
#include "gale2d/utils/Joystick.hpp"

namespace gale2d::utils {

GaleJoystick::GaleJoystick() {
  _buttonsString = {};
  _buttonsInt = {};
}

std::vector<std::shared_ptr<Joystick>>& GaleJoystick::getJoysticks() {
  if (Gale::handler) return Gale::handler->realJoysticks;
  // While the handler is still being built it is not published yet; there are no pads to show.
  thread_local std::vector<std::shared_ptr<Joystick>> none;
  none.clear();
  return none;
}

std::int32_t GaleJoystick::getJoystickCount() { return std::int32_t(getJoysticks().size()); }

void GaleJoystick::setMap(const std::string& name, std::int32_t button) {
  _buttonsString[name] = button;
  _buttonsInt[button] = name;
}

}  // namespace gale2d::utils
