// The touch module's ten points and count, as the handler writes them.
#include <gtest/gtest.h>

#include "gale2d/Gale.hpp"
#include "gale2d/utils/GaleTouch.hpp"
#include "gale2d/utils/Touch.hpp"
#include "support/Harness.hpp"

using gale2d::Gale;

namespace {

// Boots with init so Gale::touch exists for every test.
class Touches : public ::testing::Test {
 protected:
  void SetUp() override {
    h.boot([] { Gale::init(); });
  }
  testkit::Harness h;
};

// Before any touch there are 0 active points but ten Touch objects. Each id matches its index from
// 0 to 9, each is up with pressure 1, and each sits at the origin with zero size. getList must
// hand back _list itself, not a copy.
TEST_F(Touches, TenIdlePointsAfterStartUp) {
  EXPECT_EQ(Gale::touch->getPointsCount(), 0);
  auto& list = Gale::touch->getList();
  EXPECT_EQ(&list, &Gale::touch->_list);
  ASSERT_EQ(list.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    const auto& t = *list[std::size_t(i)];
    EXPECT_EQ(t._id, i);
    EXPECT_FALSE(t.isDown());
    EXPECT_EQ(t.getPressure(), 1.0);
    EXPECT_EQ(t.getX(), 0);
    EXPECT_EQ(t.getY(), 0);
    EXPECT_EQ(t.getSize().x, 0);
    EXPECT_EQ(t.getSize().y, 0);
    EXPECT_EQ(t.type(), "gale2d.utils.Touch");
  }
}

// Ids 0 and 9 use the first and last of the ten slots. Only the first begin passes a size, 3 by 4.
// Once both end, the count drops back to 0, and slot 0 keeps its end position 11,21 instead of
// returning to the origin.
TEST_F(Touches, TwoTouchesCountUpAndBackDownAndPointsKeepWhereTheyLifted) {
  h.input().touchBegin(0, 10, 20, 3, 4);
  h.input().touchBegin(9, 30, 40);
  h.frames(1);
  EXPECT_EQ(Gale::touch->getPointsCount(), 2);
  // A reference into the list, so the later checks see the same Touch updated in place.
  const auto& first = *Gale::touch->getList()[0];
  EXPECT_TRUE(first.isDown());
  EXPECT_EQ(first.getPosition().x, 10);
  EXPECT_EQ(first.getPosition().y, 20);
  EXPECT_EQ(first.getSize().x, 3);
  EXPECT_EQ(first.getSize().y, 4);
  EXPECT_TRUE(Gale::touch->getList()[9]->isDown());

  h.input().touchEnd(0, 11, 21);
  h.input().touchEnd(9, 31, 41);
  h.frames(1);
  EXPECT_EQ(Gale::touch->getPointsCount(), 0);
  EXPECT_FALSE(first.isDown());
  EXPECT_EQ(first.getX(), 11);
  EXPECT_EQ(first.getY(), 21);
}

}  // namespace
