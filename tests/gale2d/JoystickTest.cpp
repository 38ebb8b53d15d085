// Pad objects read the handler's pad records; the module lists the handler's four pads.
#include <gtest/gtest.h>

#include "gale2d/Gale.hpp"
#include "gale2d/Handler.hpp"
#include "gale2d/utils/GaleJoystick.hpp"
#include "gale2d/utils/Joystick.hpp"
#include "gale2d/utils/OUYA.hpp"
#include "support/Harness.hpp"

using gale2d::Gale;
using gale2d::utils::GaleJoystick;
using gale2d::utils::Joystick;

namespace {

class Pads : public ::testing::Test {
 protected:
  void SetUp() override {
    h.boot([] { Gale::init(); });
  }
  // at() throws for an id past the list, so a wrong id fails the test instead of reading outside
  // the module's four pads.
  const Joystick& pad(int id) { return *Gale::joystick->getJoysticks().at(std::size_t(id)); }
  testkit::Harness h;
};

TEST_F(Pads, EveryPadStartsReleasedAndCentred) {
  for (int id = 0; id < 4; ++id) {
    // Each pad starts with 20 button flags and four axes.
    for (int b = 0; b < 20; ++b) EXPECT_FALSE(pad(id).isDown(b)) << id << "/" << b;
    for (int a = 0; a < 4; ++a) EXPECT_EQ(pad(id).getAxis(a), 0) << id << "/" << a;
  }
}

TEST_F(Pads, NumbersOutsideTheListsAnswerReleasedAndZero) {
  // Indexes -1 and 20 sit just outside the 20 flags, and 4 and -1 just outside the four axes.
  EXPECT_FALSE(pad(0).isDown(-1));
  EXPECT_FALSE(pad(0).isDown(20));
  EXPECT_EQ(pad(0).getAxis(4), 0);
  EXPECT_EQ(pad(0).getAxis(-1), 0);
  EXPECT_EQ(pad(0).getGamepadAxis(4), 0);
}

TEST_F(Pads, PadEventsShowOnThePadOfTheirDeviceOnly) {
  // Values 0.6 and -0.6 round to 1 and -1, and -0.4 rounds to 0.
  h.input().padAxis(2, {0.0, 0.6, -0.4, -0.6});
  h.input().padButton(1, 5, true);
  h.input().padButton(1, 22, true);  // past the 20 flags: the list grows to hold it
  h.frames(1);
  EXPECT_EQ(pad(2).getAxis(1), 1);  // stored rounded half up
  EXPECT_EQ(pad(2).getAxis(2), 0);
  EXPECT_EQ(pad(2).getAxis(3), -1);
  EXPECT_EQ(pad(2).getGamepadAxis(1), 1);
  // Device 2's axes do not leak to pad 1, nor do pad 1's buttons leak to pad 2.
  EXPECT_EQ(pad(1).getAxis(1), 0);
  EXPECT_TRUE(pad(1).isDown(5));
  EXPECT_TRUE(pad(1).isDown(22));
  EXPECT_FALSE(pad(2).isDown(5));

  h.input().padButton(1, 5, false);
  h.frames(1);
  EXPECT_FALSE(pad(1).isDown(5));
}

TEST_F(Pads, GetAxesIsTheRecordsOwnList) {
  // This is a reference to the handler's own axis list, so later events show through it without a
  // new call.
  auto& axes = pad(2).getAxes();
  EXPECT_EQ(&axes, &Gale::handler->joysticks[2].axes);
  // Five values grow the list past its starting four.
  h.input().padAxis(2, {0, 0, 0, 0, 7});
  h.frames(1);
  ASSERT_EQ(axes.size(), 5u);
  EXPECT_EQ(axes[4], 7);
  EXPECT_EQ(pad(2).getAxis(4), 7);
}

TEST_F(Pads, FixedAnswers) {
  const Joystick& p = pad(3);
  EXPECT_EQ(p.getID(), 3);
  EXPECT_EQ(p.getGUID(), 3);
  // getAxisCount answers 0 and getButtonCount answers 20 whatever the record holds, and the GUID
  // equals the id.
  EXPECT_EQ(p.getAxisCount(), 0);
  EXPECT_EQ(p.getHat(1), "unknown");
  EXPECT_EQ(p.getHatCount(), 2);
  EXPECT_EQ(p.getButtonCount(), 20);
  EXPECT_FALSE(p.isVibrationSupported());
  EXPECT_EQ(p.getName(), "unknown");
  EXPECT_TRUE(p.isConnected());
  EXPECT_TRUE(p.isGamepad());
  EXPECT_FALSE(p.isGamepadDown("a"));
  EXPECT_EQ(p.type(), "gale2d.utils.Joystick");
}

TEST_F(Pads, VibrationIsANewRecordEachTimeAndCannotBeSet) {
  auto& p = *Gale::joystick->getJoysticks()[0];
  // getVibration returns a value, so changing first leaves the pad's reading at zero.
  auto first = p.getVibration();
  first.left = 1;
  EXPECT_EQ(first.left, 1);
  EXPECT_FALSE(p.setVibration(0.5, 0.5));
  EXPECT_FALSE(p.setVibration());
  EXPECT_EQ(p.getVibration().left, 0);
  EXPECT_EQ(p.getVibration().right, 0);
}

TEST_F(Pads, TheModuleListsTheHandlersFourPads) {
  auto& list = Gale::joystick->getJoysticks();
  // The module hands out the handler's own list, not a copy.
  EXPECT_EQ(&list, &Gale::handler->realJoysticks);
  EXPECT_EQ(Gale::joystick->getJoystickCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list[std::size_t(i)]->getID(), i);
  EXPECT_FALSE(Gale::joystick->setGamepadMapping("guid", 1, "button", "0", "up"));
}

TEST_F(Pads, TheNameTableIsFilledButNeverConsulted) {
  // setMap fills both static maps, yet toString and toInt answer an empty name and 0 even for the
  // entry just added.
  GaleJoystick::setMap("start", 7);
  EXPECT_EQ(GaleJoystick::_buttonsString.at("start"), 7);
  EXPECT_EQ(GaleJoystick::_buttonsInt.at(7), "start");
  EXPECT_EQ(GaleJoystick::toString(7), "");
  EXPECT_EQ(GaleJoystick::toInt("start"), 0);
  // Constructing a module clears the static maps that every instance shares.
  GaleJoystick fresh;
  EXPECT_TRUE(GaleJoystick::_buttonsString.empty());
  EXPECT_TRUE(GaleJoystick::_buttonsInt.empty());
}

TEST(Joystick, APadWithoutARecordAnswersLikeAnIdleOne) {
  testkit::Harness h;  // no framework started: no handler, no records
  // With no handler the pad reads as idle, with an empty axis list rather than four zeros.
  Joystick lost(7);
  EXPECT_FALSE(lost.isDown(0));
  EXPECT_EQ(lost.getAxis(0), 0);
  EXPECT_TRUE(lost.getAxes().empty());
  EXPECT_EQ(lost.getAxisCount(), 0);
  EXPECT_EQ(GaleJoystick().getJoystickCount(), 0);
}

TEST(OUYA, ButtonAndAxisNumbers) {
  using gale2d::utils::OUYA;
  // These constants are fixed by value, and two of the names share one number.
  EXPECT_EQ(OUYA::MENU, 16777234);
  EXPECT_EQ(OUYA::AXIS_RS_X, OUYA::R3);
  EXPECT_EQ(OUYA::U, 3);
  EXPECT_EQ(OUYA::DPAD_RIGHT, 22);
}

}  // namespace
