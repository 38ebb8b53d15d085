// The framework root's helpers: clamp, print and error reporting.
#include <gtest/gtest.h>

#include <cmath>

#include "gale2d/Gale.hpp"
#include "support/Harness.hpp"

using gale2d::Gale;

namespace {

TEST(Gale, ClampTestsMinFirstThenMaxStrictly) {
  struct {
    double x, min, max, expected;
  } cases[] = {
      {5, 0, 10, 5}, {-1, 0, 10, 0}, {11, 0, 10, 10}, {10, 0, 10, 10}, {0, 0, 10, 0},
      {5, 10, 0, 10},   // min above max: below min gives min...
      {12, 10, 0, 0},   // ...anything else is tested against max
  };
  for (const auto& c : cases) EXPECT_EQ(Gale::clamp(c.x, c.min, c.max), c.expected) << c.x;
  EXPECT_TRUE(std::isnan(Gale::clamp(std::nan(""), 0, 10)));
}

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
  EXPECT_EQ(h.traces()[0].rfind("GaleTest.cpp:", 0), 0u) << h.traces()[0];
}

TEST(Gale, StageIsNoneBeforeInit) {
  testkit::Harness h;
  EXPECT_EQ(Gale::get_stage(), nullptr);
}

}  // namespace
