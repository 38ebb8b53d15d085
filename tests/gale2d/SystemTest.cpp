// The system module's platform answers.
#include <gtest/gtest.h>

#include "gale2d/utils/GaleSystem.hpp"

namespace {

// The clipboard keeps nothing: text set on it still reads back as empty. The accelerometer is
// reported as unsupported.
TEST(System, FixedAnswersOnTheDesktop) {
  gale2d::utils::GaleSystem system;
  EXPECT_FALSE(system.isAccelerometerSupported());
  EXPECT_EQ(system.getOS(), "Windows");
  EXPECT_EQ(system.getClipboardText(), "");
  system.setClipboardText("copied");
  EXPECT_EQ(system.getClipboardText(), "");
}

}  // namespace
