// The joystick module: the handler's four pads, and a button-name table that nothing fills.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gale2d::utils {

class Joystick;

class GaleJoystick {
 public:
  GaleJoystick();
  virtual ~GaleJoystick() = default;

  // The handler's own list of pad objects (always four, plugged in or not).
  virtual std::vector<std::shared_ptr<Joystick>>& getJoysticks();
  virtual std::int32_t getJoystickCount();
  // Mappings are not kept.
  virtual bool setGamepadMapping(const std::string&, std::int32_t, const std::string&, const std::string&,
                                 const std::string&) {
    return false;
  }

  static void setMap(const std::string& name, std::int32_t button);
  // The table is never consulted: every number is named "" and every name is button 0.
  static std::string toString(std::int32_t) { return ""; }
  static std::int32_t toInt(const std::string&) { return 0; }

  inline static std::map<std::string, std::int32_t> _buttonsString;
  inline static std::map<std::int32_t, std::string> _buttonsInt;
  static void reset() {
    _buttonsString.clear();
    _buttonsInt.clear();
  }
};

}  // namespace gale2d::utils
