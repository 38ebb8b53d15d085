// Object base: every object names its own most derived type and claims no type name at all.
#include <gtest/gtest.h>

#include <memory>

#include "gale2d/utils/Data.hpp"
#include "gale2d/utils/Joystick.hpp"
#include "gale2d/utils/Touch.hpp"

using namespace gale2d::utils;

namespace {

// Each case holds its object through an Object pointer, so type() must report the most derived
// name without any cast. typeOf is asked about the object's own name, its base's name, an
// unrelated name and the empty string, and must answer false to every one.
TEST(Object, TypeIsTheMostDerivedDottedNameAndTypeOfIsAlwaysFalse) {
  struct {
    std::shared_ptr<Object> object;
    const char* name;
  } cases[] = {
      {std::make_shared<Object>(), "gale2d.utils.Object"},
      {std::make_shared<Data>(), "gale2d.utils.Data"},
      {std::make_shared<Joystick>(2), "gale2d.utils.Joystick"},
      {std::make_shared<Touch>(1), "gale2d.utils.Touch"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.object->type(), c.name);
    for (const char* asked : {c.name, "gale2d.utils.Object", "gale2d.utils.Drawable", ""})
      EXPECT_FALSE(c.object->typeOf(asked)) << c.name << " asked " << asked;
  }
}

// A default-made Data answers with a null pointer, a size of 0 and an empty string.
TEST(Object, DataAnswersFixedValues) {
  Data d;
  EXPECT_EQ(d.getPointer(), nullptr);
  EXPECT_EQ(d.getSize(), 0);
  EXPECT_EQ(d.getString(), "");
}

}  // namespace
