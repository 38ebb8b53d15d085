// Button and axis numbers of the OUYA game pad.
#pragma once

#include <cstdint>

namespace gale2d::utils {

// Only a holder of numbers; the Joystick methods take them as button or axis indices.
class OUYA {
 public:
  // The deleted constructor keeps the class from being instantiated; only its constants are used.
  OUYA() = delete;

  // Face buttons take 0, 1, 3 and 4; no face button here uses 2.
  static constexpr std::int32_t O = 0;
  static constexpr std::int32_t U = 3;
  static constexpr std::int32_t Y = 4;
  static constexpr std::int32_t A = 1;
  static constexpr std::int32_t L1 = 6;
  static constexpr std::int32_t L2 = 8;
  static constexpr std::int32_t R1 = 7;
  static constexpr std::int32_t R2 = 9;
  static constexpr std::int32_t MENU = 0x1000012;
  static constexpr std::int32_t AXIS_LS_X = 0;
  static constexpr std::int32_t AXIS_LS_Y = 1;
  // The number 11 is both AXIS_RS_X and R3. The two do not clash, because axes and buttons are
  // looked up in separate lists of the pad record.
  static constexpr std::int32_t AXIS_RS_X = 11;
  static constexpr std::int32_t AXIS_RS_Y = 14;
  static constexpr std::int32_t AXIS_L2 = 17;
  static constexpr std::int32_t AXIS_R2 = 18;
  // The pad directions are numbered up 19, down 20, left 21, right 22, not in the order they are
  // listed.
  static constexpr std::int32_t DPAD_UP = 19;
  static constexpr std::int32_t DPAD_RIGHT = 22;
  static constexpr std::int32_t DPAD_DOWN = 20;
  static constexpr std::int32_t DPAD_LEFT = 21;
  static constexpr std::int32_t R3 = 11;
  static constexpr std::int32_t L3 = 10;
};

}  // namespace gale2d::utils
