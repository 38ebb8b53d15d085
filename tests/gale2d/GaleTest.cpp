// The framework root: its reset, and the helpers clamp, print and error reporting.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "gale2d/Gale.hpp"
#include "support/Harness.hpp"

using gale2d::Gale;

namespace {

// One static of the root by name: how to fill it and whether it holds anything.
struct Static {
  // Name printed when a check fails.
  const char* name;
  // Stores a callable in the slot; left empty for modules, which are built by init and not by the
  // test.
  std::function<void()> fill;
  // Reports whether the slot or module currently holds something.
  std::function<bool()> held;
};

template <typename Slot>
Static slot(const char* name, Slot& slot) {
  // A do-nothing generic lambda converts to the slot's callable type whatever its parameters, so
  // one helper fits every slot. The lambdas hold references to the root's statics, which outlive
  // the test.
  return {name, [&slot] { slot = [](auto&&...) {}; }, [&slot] { return bool(slot); }};
}

template <typename Module>
Static module(const char* name, Module& module) {
  return {name, {}, [&module] { return module != nullptr; }};
}

// Boots with a load set so init runs fully. Every slot is then filled and checked, reset is shown
// to clear all of them along with every module and _inited, and a second init is shown to call
// load again.
TEST(Gale, ResetEmptiesEverySlotAndModuleSoTheNextInitLoadsAgain) {
  const Static slots[] = {
      slot("load", Gale::load),
      slot("update", Gale::update),
      slot("run", Gale::run),
      slot("draw", Gale::draw),
      slot("keypressed", Gale::keypressed),
      slot("keyreleased", Gale::keyreleased),
      slot("mousepressed", Gale::mousepressed),
      slot("mousereleased", Gale::mousereleased),
      slot("joystickpressed", Gale::joystickpressed),
      slot("joystickreleased", Gale::joystickreleased),
      slot("gamepadpressed", Gale::gamepadpressed),
      slot("gamepadreleased", Gale::gamepadreleased),
      slot("gamepadaxis", Gale::gamepadaxis),
      slot("joystickadded", Gale::joystickadded),
      slot("joystickremoved", Gale::joystickremoved),
      slot("joystickaxis", Gale::joystickaxis),
      slot("joystickhat", Gale::joystickhat),
      slot("touchpressed", Gale::touchpressed),
      slot("touchreleased", Gale::touchreleased),
      slot("accelerometerupdate", Gale::accelerometerupdate),
      slot("androidkeypressed", Gale::androidkeypressed),
      slot("resize", Gale::resize),
      slot("focus", Gale::focus),
      slot("textinput", Gale::textinput),
      slot("threaderror", Gale::threaderror),
      slot("visible", Gale::visible),
      slot("mousefocus", Gale::mousefocus),
      slot("errhand", Gale::errhand),
      slot("quit", Gale::quit),
  };
  // The handler builds every module; the test only checks they are there and then gone.
  const Static modules[] = {
      module("audio", Gale::audio),
      module("event", Gale::event),
      module("filesystem", Gale::filesystem),
      module("font", Gale::font),
      module("graphics", Gale::graphics),
      module("image", Gale::image),
      module("joystick", Gale::joystick),
      module("keyboard", Gale::keyboard),
      module("math", Gale::math),
      module("mouse", Gale::mouse),
      module("physics", Gale::physics),
      module("sound", Gale::sound),
      module("system", Gale::system),
      module("thread", Gale::thread),
      module("timer", Gale::timer),
      module("touch", Gale::touch),
      module("window", Gale::window),
      module("handler", Gale::handler),
  };

  testkit::Harness h;
  h.boot([] {
    Gale::load = [] {};
    Gale::init();
  });
  for (const Static& s : slots) s.fill();
  for (const Static& s : slots) ASSERT_TRUE(s.held()) << s.name;
  // init must have built every module and set _inited, or the emptiness checks after reset would
  // prove nothing.
  for (const Static& s : modules) ASSERT_TRUE(s.held()) << s.name;
  ASSERT_TRUE(Gale::_inited);

  Gale::reset();
  for (const Static& s : slots) EXPECT_FALSE(s.held()) << s.name;
  for (const Static& s : modules) EXPECT_FALSE(s.held()) << s.name;
  EXPECT_FALSE(Gale::_inited);

  int loads = 0;
  Gale::load = [&loads] { ++loads; };
  // Exactly one load call shows that init did not treat the framework as already started.
  Gale::init();
  EXPECT_EQ(loads, 1) << "a reset framework starts as if never started";
}

// clamp returns min when x is below min, otherwise max when x is above max, otherwise x. With min
// above max, 5 against (10, 0) is below 10 and gives 10, while 12 is not below 10 but is above 0
// and gives 0.
TEST(Gale, ClampTestsMinFirstThenMaxStrictly) {
  struct {
    double x, min, max, expected;
  } cases[] = {
      {5, 0, 10, 5},   {-1, 0, 10, 0}, {11, 0, 10, 10},
      {10, 0, 10, 10}, {0, 0, 10, 0},  {5, 10, 0, 10},  // min above max: below min gives min...
      {12, 10, 0, 0},                                   // ...anything else is tested against max
  };
  for (const auto& c : cases) EXPECT_EQ(Gale::clamp(c.x, c.min, c.max), c.expected) << c.x;
  // Every comparison with NaN is false, so NaN passes through unchanged.
  EXPECT_TRUE(std::isnan(Gale::clamp(std::nan(""), 0, 10)));
}

// The handler sees the message first; it checks that no trace has been written yet. The trace
// follows, and newError returns without throwing.
TEST(Gale, NewErrorCallsTheHandlerThenTracesAndReturns) {
  testkit::Harness h;
  std::vector<std::string> order;
  Gale::errhand = [&](const std::string& m) {
    order.push_back("errhand:" + m);
    EXPECT_TRUE(h.traces().empty());
  };
  EXPECT_NO_THROW(Gale::newError("broken thing"));
  ASSERT_EQ(order, std::vector<std::string>{"errhand:broken thing"});
  EXPECT_EQ(h.traceMessages(), std::vector<std::string>{"broken thing"});
}

TEST(Gale, NewErrorWithoutAHandlerOnlyTraces) {
  testkit::Harness h;
  EXPECT_NO_THROW(Gale::newError("only a line"));
  EXPECT_EQ(h.traceMessages(), std::vector<std::string>{"only a line"});
}

TEST(Gale, PrintWritesOneTraceLineNamingItsSource) {
  testkit::Harness h;
  Gale::print(42);
  Gale::print(std::string("hello"));
  ASSERT_EQ(h.traces().size(), 2u);
  EXPECT_EQ(h.traceMessages(), (std::vector<std::string>{"42", "hello"}));
  // A prefix test: the trace line must begin with this file's name and a colon.
  EXPECT_EQ(h.traces()[0].rfind("GaleTest.cpp:", 0), 0u) << h.traces()[0];
}

TEST(Gale, StageIsNoneBeforeInit) {
  testkit::Harness h;
  EXPECT_EQ(Gale::get_stage(), nullptr);
}

}  // namespace
