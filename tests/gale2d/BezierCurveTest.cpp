// Bezier curves: control-point editing, evaluation, the derivative and the affine moves.
#include <gtest/gtest.h>

#include <numbers>

#include "gale2d/Gale.hpp"
#include "gale2d/utils/BezierCurve.hpp"
#include "support/Harness.hpp"

using gale2d::utils::BezierCurve;
using gale2d::utils::Point;
using gale2d::utils::PointList;

namespace {

// Each initializer entry is copied into its own shared Point record, and the records are collected
// in one shared list; an empty initializer list gives an empty PointList.
std::shared_ptr<PointList> points(std::initializer_list<Point> list) {
  auto out = std::make_shared<PointList>();
  for (const Point& p : list) out->push_back(std::make_shared<Point>(p));
  return out;
}

// Reads the x of every stored vertex in order, straight from _vertices, because getControlPoint
// does not serve position 0.
std::vector<double> xs(const BezierCurve& c) {
  std::vector<double> out;
  for (const auto& p : *c._vertices) out.push_back(p->x);
  return out;
}

// A position at or past the count appends, and 0 to count - 1 insert before that point. A negative
// position n lands at count + n + 1, held at 0. On three points, -1 gives 3 and appends, -2 gives
// 2, -3 gives 1, and -40 gives -36, which is held at the front.
TEST(BezierCurve, InsertionPositions) {
  struct {
    std::int32_t at;
    std::vector<double> expected;
  } cases[] = {
      {3, {0, 1, 2, 9}}, {7, {0, 1, 2, 9}}, {-1, {0, 1, 2, 9}}, {-2, {0, 1, 9, 2}},  {0, {9, 0, 1, 2}},
      {1, {0, 9, 1, 2}}, {2, {0, 1, 9, 2}}, {-3, {0, 9, 1, 2}}, {-40, {9, 0, 1, 2}},  // counting on from the
                                                                                      // end, stopping at the
                                                                                      // front
  };
  for (const auto& c : cases) {
    BezierCurve curve(points({{0, 0}, {1, 0}, {2, 0}}));
    curve.insertControlPoint(9, 9, c.at);
    EXPECT_EQ(xs(curve), c.expected) << c.at;
  }
  // On the empty curve, -2 gives 0 - 2 + 1 = -1, which is held at the front. The call without a
  // position appends, so the order is 4 then 5.
  BezierCurve empty(points({}));
  empty.insertControlPoint(4, 4, -2);
  empty.insertControlPoint(5, 5);
  EXPECT_EQ(xs(empty), (std::vector<double>{4, 5}));
}

// Only positions 1 to count - 1 are served. Position 0, position count and negative positions all
// answer nullptr.
TEST(BezierCurve, ControlPointsAreServedFromPositionOneOnly) {
  BezierCurve curve(points({{0, 0}, {1, 2}, {3, 3}}));
  // Comparing shared_ptrs compares addresses, so the record handed out is the one stored in the
  // list, not a copy.
  EXPECT_EQ(curve.getControlPoint(1), (*curve._vertices)[1]);  // the stored record itself
  EXPECT_EQ(curve.getControlPoint(0), nullptr);
  EXPECT_EQ(curve.getControlPoint(3), nullptr);
  EXPECT_EQ(curve.getControlPoint(-1), nullptr);

  // The old record is held here so that the check below can tell replacement from change in place:
  // the old record keeps x 3 while the curve holds x 7.
  const auto before = curve.getControlPoint(2);
  curve.setControlPoint(2, 7, 8);
  EXPECT_EQ(curve.getControlPoint(2)->x, 7);
  EXPECT_EQ(curve.getControlPoint(2)->y, 8);
  EXPECT_EQ(before->x, 3);  // a new record replaced it
  // setControlPoint follows the same range as getControlPoint, so positions 0 and 3 are ignored.
  // Only the earlier 7 shows in xs.
  curve.setControlPoint(0, 5, 5);
  curve.setControlPoint(3, 5, 5);
  EXPECT_EQ(xs(curve), (std::vector<double>{0, 1, 7}));
  EXPECT_EQ(curve.getControlPointCount(), 3);
  // The degree is the point count minus one: three points give degree 2.
  EXPECT_EQ(curve.getDegree(), 2);
  EXPECT_EQ(curve.type(), "gale2d.utils.BezierCurve");
}

TEST(BezierCurve, EvaluationByRepeatedInterpolation) {
  BezierCurve curve(points({{0, 0}, {1, 2}, {3, 3}}));
  struct {
    double t, x, y;
  } cases[] = {{0, 0, 0}, {1, 3, 3}, {0.5, 1.25, 1.75}, {0.25, 0.5625, 0.9375}};
  for (const auto& c : cases) {
    auto p = curve.evaluate(c.t);
    ASSERT_NE(p, nullptr) << c.t;
    EXPECT_DOUBLE_EQ(p->x, c.x) << c.t;
    EXPECT_DOUBLE_EQ(p->y, c.y) << c.t;
  }
  // A second evaluation at 0.5 gives the same point, and the stored points still hold their
  // values. The interpolation leaves the curve's own records untouched.
  auto again = curve.evaluate(0.5);
  EXPECT_DOUBLE_EQ(again->x, 1.25);
  EXPECT_EQ(xs(curve), (std::vector<double>{0, 1, 3}));
  EXPECT_EQ((*curve._vertices)[1]->y, 2);
}

// The Harness collects trace messages. Every failed evaluation traces one message and answers
// nullptr.
TEST(BezierCurve, EvaluationErrorsAreReportedAndAnswerNone) {
  testkit::Harness h;
  BezierCurve curve(points({{0, 0}, {1, 1}}));
  BezierCurve single(points({{4, 4}}));
  EXPECT_EQ(curve.evaluate(1.5), nullptr);
  EXPECT_EQ(curve.evaluate(-0.01), nullptr);
  // A parameter of 0.5 is in range, but one point is too few to interpolate.
  EXPECT_EQ(single.evaluate(0.5), nullptr);
  // The single-point curve with parameter 2 traces the parameter message and not the point-count
  // message.
  EXPECT_EQ(single.evaluate(2), nullptr);  // the parameter is checked first
  EXPECT_EQ(h.traceMessages(),
            (std::vector<std::string>{"Invalid evaluation parameter: must be between 0 and 1",
                                      "Invalid evaluation parameter: must be between 0 and 1",
                                      "Invalid Bezier curve: Not enough control points.",
                                      "Invalid evaluation parameter: must be between 0 and 1"}));
}

// Each derivative point is the degree times the difference of neighbouring points. Here
// 2·((1,2)−(0,0)) = (2,4) and 2·((3,3)−(1,2)) = (4,2).
TEST(BezierCurve, DerivativeIsANewCurveOfScaledDifferences) {
  BezierCurve curve(points({{0, 0}, {1, 2}, {3, 3}}));
  auto d = curve.getDerivative();
  ASSERT_EQ(d->getControlPointCount(), 2);
  EXPECT_EQ((*d->_vertices)[0]->x, 2);
  EXPECT_EQ((*d->_vertices)[0]->y, 4);
  EXPECT_EQ((*d->_vertices)[1]->x, 4);
  EXPECT_EQ((*d->_vertices)[1]->y, 2);
  // The derivative holds a list of its own, not the source curve's list.
  EXPECT_NE(d->_vertices, curve._vertices);
  // With one point or none there are no differences to take, so the derivative has no points.
  EXPECT_EQ(BezierCurve(points({{1, 1}})).getDerivative()->getControlPointCount(), 0);
  EXPECT_EQ(BezierCurve(points({})).getDerivative()->getControlPointCount(), 0);
}

// The curve works on the caller's list itself. After the move, list[1] is the new record, with y 3
// − 1 = 2, while the record handed out earlier still reads x 2.
TEST(BezierCurve, MovesReplaceEveryPointWithANewRecord) {
  auto list = points({{1, 0}, {2, 3}});
  BezierCurve curve(list);
  const auto handedOut = curve.getControlPoint(1);

  curve.translate(1, -1);
  EXPECT_EQ(xs(curve), (std::vector<double>{2, 3}));
  EXPECT_EQ((*list)[1]->y, 2);
  EXPECT_EQ(handedOut->x, 2);  // records handed out earlier keep their values

  BezierCurve turn(points({{1, 0}, {2, 1}}));
  // A quarter turn about the origin takes (1, 0) to (0, 1).
  turn.rotate(std::numbers::pi / 2);
  EXPECT_NEAR((*turn._vertices)[0]->x, 0, 1e-12);
  EXPECT_NEAR((*turn._vertices)[0]->y, 1, 1e-12);
  turn.rotate(std::numbers::pi, 1, 1);  // about (1, 1): (0, 1) goes to (2, 1)
  EXPECT_NEAR((*turn._vertices)[0]->x, 2, 1e-12);
  EXPECT_NEAR((*turn._vertices)[0]->y, 1, 1e-12);

  BezierCurve grow(points({{1, 1}, {3, 2}}));
  // Scaling by 2 about the origin gives (2,2) and (6,4). Then 0.5 about (2,2) maps 6 to 2 + 4·0.5
  // = 4 and y 4 to 2 + 2·0.5 = 3.
  grow.scale(2);
  EXPECT_EQ(xs(grow), (std::vector<double>{2, 6}));
  grow.scale(0.5, 2, 2);
  EXPECT_EQ(xs(grow), (std::vector<double>{2, 4}));
  EXPECT_EQ((*grow._vertices)[1]->y, 3);
}

// render answers nullptr with or without a segment count, and subdivide leaves the point count at
// 2.
TEST(BezierCurve, RenderAndSubdivideDoNothing) {
  BezierCurve curve(points({{0, 0}, {1, 1}}));
  EXPECT_EQ(curve.render(), nullptr);
  EXPECT_EQ(curve.render(20), nullptr);
  curve.subdivide(0.5, 2);
  EXPECT_EQ(curve.getControlPointCount(), 2);
}

}  // namespace
