// One game pad, read from the handler's pad record of the same number; most queries answer fixed values.
#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "gale2d/utils/Object.hpp"

namespace gale2d {
struct PadRecord;
}

namespace gale2d::utils {

class Joystick : public Object {
 public:
  struct Vibration {
    double left = 0;
    double right = 0;
  };

  explicit Joystick(std::int32_t id) : _id(id) {}
  std::string type() const override { return "gale2d.utils.Joystick"; }

  virtual std::int32_t getID() const { return _id; }
  // Pads have no text identifier; the number serves.
  virtual std::int32_t getGUID() const { return _id; }
  virtual std::int32_t getAxis(std::int32_t axis) const;
  // The record's own list: a pad event seen later shows in it.
  virtual std::vector<std::int32_t>& getAxes() const;
  virtual bool isDown(std::int32_t button) const;
  virtual std::int32_t getGamepadAxis(std::int32_t axis) const { return getAxis(axis); }
  virtual std::int32_t getAxisCount() const;
  virtual std::string getHat(std::int32_t) const { return "unknown"; }
  virtual std::int32_t getHatCount() const { return 2; }
  virtual std::int32_t getButtonCount() const { return 20; }
  virtual bool isVibrationSupported() const { return false; }
  virtual Vibration getVibration() const { return {}; }
  virtual bool setVibration(double = 0, double = 0) { return false; }
  virtual std::string getName() const { return "unknown"; }
  virtual bool isConnected() const { return true; }
  virtual bool isGamepad() const { return true; }
  virtual bool isGamepadDown(const std::string&) const { return false; }
  virtual void getGamepadMapping(const std::any&, const std::string&) const {}

  std::int32_t _id;

 private:
  // The handler's record for this pad, or none when there is no handler or no pad of this number.
  PadRecord* record() const;
};

}  // namespace gale2d::utils
