// Painting into a picture: placement, sampling, clip, colour transform, blend arithmetic, the two
// painters agreeing pixel for pixel, and display objects as sources.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "kit/display/BitmapData.hpp"
#include "kit/display/BitmapDataPaint.hpp"
#include "kit/display/Sprite.hpp"

namespace {

using kit::display::BitmapData;
using kit::display::BlendMode;
using kit::geom::ColorTransform;
using kit::geom::Matrix;
using kit::geom::Rectangle;
namespace paint = kit::display::paint;

// Reads the stored word through the stride, not through getPixel32, so the painters are compared
// on exactly what they wrote.
std::uint32_t raw(const BitmapData& b, int x, int y) { return b.pixels()[y * b.stride() + x]; }

// Every pixel different, some of them translucent or fully transparent.
std::shared_ptr<BitmapData> pattern(int w, int h) {
  auto b = std::make_shared<BitmapData>(w, h, true, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Alpha is 255 where x + y is a multiple of 3. Elsewhere it is (x * 37 + y * 11) % 256, for
      // example 48 at (1,1) and 74 at (2,0).
      const std::uint32_t a = (x + y) % 3 == 0 ? 255 : (x * 37 + y * 11) % 256;
      // Red x * 15, green y * 20 and blue (x ^ y) * 9 stay within a byte for the 16 by 12 pattern.
      // Their largest values are 225, 220 and 135.
      b->setPixel32(x, y, a << 24 | std::uint32_t(x * 15) << 16 | std::uint32_t(y * 20) << 8 | ((x ^ y) * 9));
    }
  return b;
}

std::shared_ptr<BitmapData> backdrop(int w, int h) {
  auto b = std::make_shared<BitmapData>(w, h, true, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b->setPixel32(x, y,
                    std::uint32_t((x * 7 + y * 3) % 256) << 24 | std::uint32_t(x * 2) << 16 |
                        std::uint32_t(y * 3) << 8 | 0x80);
  return b;
}

// Scale and translation only, with no rotation or skew.
Matrix placed(double sx, double sy, double tx, double ty) { return Matrix(sx, 0, 0, sy, tx, ty); }

// Each case paints the same request with the direct loop and with cairo onto two identical
// backdrops, and every stored word must match. Only the first three mismatches per case are
// reported.
TEST(BitmapDataDraw, DirectLoopAndCairoPaintTheSamePixels) {
  const auto source = pattern(16, 12);  // opaque, translucent and clear pixels
  const auto clear = std::make_shared<BitmapData>(3, 3, true, 0);
  const ColorTransform unchanged;
  ColorTransform half;  // the duel's preview
  half.alphaMultiplier = 125 / 255.0;
  ColorTransform tinted;
  tinted.redMultiplier = 0.2, tinted.greenMultiplier = 1.5, tinted.blueOffset = -40, tinted.alphaOffset = 30;
  ColorTransform hidden;
  hidden.alphaMultiplier = 0;
  struct Case {
    const char* name;
    const BitmapData* from;
    Matrix m;
    std::optional<Rectangle> clip;
    const ColorTransform* ct = nullptr;
  } cases[] = {
      {"x2 across only", source.get(), placed(2, 1, 0, 0), {}},
      {"x2 partly off the top", source.get(), placed(2, 2, 5, -3), {}},
      {"x4", source.get(), placed(4, 4, 10, 7), {}},
      {"x3 by x2, clipped", source.get(), placed(3, 2, -7, 12), Rectangle{4, 6, 30, 20}},
      {"x4 with a fractional clip", source.get(), placed(4, 4, 40, 40), Rectangle{44.4, 40, 20.6, 9.5}},
      {"x2 by x3 over the right edge", source.get(), placed(2, 3, 90, 50), Rectangle{80, 40, 100, 100}},
      {"x5 of a clear picture", clear.get(), placed(5, 5, 20, 10), {}},
      {"far off the picture", source.get(), placed(2, 2, -100, -100), {}},
      {"x2 at half alpha", source.get(), placed(2, 2, 3, 4), {}, &half},
      {"x4 tinted, clipped", source.get(), placed(4, 4, -5, 2), Rectangle{6, 3, 50, 41}, &tinted},
      {"x3 tinted clear pixels", clear.get(), placed(3, 3, 7, 7), {}, &tinted},
      {"x2 at no alpha", source.get(), placed(2, 2, 0, 0), {}, &hidden},
  };
  for (const auto& c : cases) {
    const auto direct = backdrop(100, 80);
    const auto drawn = backdrop(100, 80);
    const auto area = paint::areaOf(*direct, c.clip ? &*c.clip : nullptr);
    ASSERT_TRUE(area) << c.name;
    // A missing transform becomes the unchanged one rather than null, so both painters see the
    // same transform. Smoothing is off.
    const paint::Request request{*c.from, c.m, c.ct ? c.ct : &unchanged, BlendMode::NORMAL, *area, false};
    // Direct must accept every case here; a refusal would leave its backdrop unpainted and fail
    // the test.
    direct->write([&](BitmapData::Writer& out) { EXPECT_TRUE(paint::direct(out, request)) << c.name; });
    drawn->write([&](BitmapData::Writer& out) { paint::withCairo(out, request); });
    int mismatches = 0;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 100; ++x)
        if (raw(*direct, x, y) != raw(*drawn, x, y) && ++mismatches <= 3)
          ADD_FAILURE() << c.name << " at " << x << "," << y << std::hex << ": direct " << raw(*direct, x, y)
                        << ", cairo " << raw(*drawn, x, y);
  }
}

// Direct declines anything but a whole-number enlargement at whole-pixel offsets with NORMAL
// blending and no smoothing. Even a plain 1:1 copy is declined.
TEST(BitmapDataDraw, OnlyWholeNumberEnlargementsTakeTheDirectLoop) {
  const auto source = pattern(4, 4);
  ColorTransform half;
  half.alphaMultiplier = 0.5;
  struct Case {
    const char* name;
    Matrix m;
    const ColorTransform* ct;
    BlendMode mode;
    bool smoothing;
  } refused[] = {
      {"1:1, which cairo copies faster", placed(1, 1, 3, 0), nullptr, BlendMode::NORMAL, false},
      {"1:1 at half alpha", placed(1, 1, 3, 0), &half, BlendMode::NORMAL, false},
      {"rotated", Matrix(0, 1, -1, 0, 10, 10), nullptr, BlendMode::NORMAL, false},
      {"half scale", placed(0.5, 0.5, 0, 0), nullptr, BlendMode::NORMAL, false},
      {"fractional translation", placed(2, 2, 0.5, 0), nullptr, BlendMode::NORMAL, false},
      {"mirrored", placed(-2, 2, 10, 0), nullptr, BlendMode::NORMAL, false},
      {"added", placed(2, 2, 0, 0), nullptr, BlendMode::ADD, false},
      {"smoothed when enlarged", placed(2, 2, 0, 0), nullptr, BlendMode::NORMAL, true},
  };
  for (const auto& c : refused) {
    BitmapData dest(20, 20, true, 0);
    dest.write([&](BitmapData::Writer& out) {
      EXPECT_FALSE(paint::direct(out, {*source, c.m, c.ct, c.mode, {0, 0, 20, 20}, c.smoothing})) << c.name;
    });
  }
}

TEST(BitmapDataDraw, EnlargesNearestNeighbourAndKeepsToTheClipInCanvasSpace) {
  // The game's quad draw: a part of a picture at x4, clipped to exactly where that part lands.
  const auto source = pattern(8, 8);
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 8; ++y)
      source->setPixel32(x, y, 0xFF000000u | std::uint32_t(x) << 16 | std::uint32_t(y) << 8);
  BitmapData dest(100, 100, true, 0);
  // Moving the part's corner (2,3) to the origin, then scaling by 4, then moving it to 20,30,
  // makes source pixel (2,3) cover 20..23 by 30..33. That gives 0xFF020300 there.
  Matrix m;
  m.translate(-2, -3);  // the part starts at (2, 3)
  m.scale(4, 4);
  m.translate(20, 30);
  // Three source pixels across and two down at x4 cover 20..31 by 30..37. The probes at 19, 32, 29
  // and 38 lie just outside and stay 0. At (31,37), (31 - 20) / 4 is 2 and (37 - 30) / 4 is 1,
  // landing on source (4,4), so 0xFF040400.
  const Rectangle clip{20, 30, 3 * 4, 2 * 4};
  dest.draw(*source, &m, nullptr, std::nullopt, &clip);
  struct Probe {
    int x, y;
    std::uint32_t pixel;
  } probes[] = {
      {20, 30, 0xFF020300}, {23, 33, 0xFF020300}, {24, 30, 0xFF030300}, {31, 37, 0xFF040400},
      {19, 30, 0},          {32, 30, 0},          {20, 29, 0},          {20, 38, 0},
  };
  for (const auto& p : probes) EXPECT_EQ(dest.getPixel32(p.x, p.y), p.pixel) << p.x << "," << p.y;
}

// A quarter turn moves source pixel (0,0), spanning 0..1 in each axis, to -1..0 by 0..1. Placed at
// 10,10 that is pixel (9,10); pixel (1,0) lands on (9,11).
TEST(BitmapDataDraw, RotatesAndSmoothsThroughCairo) {
  BitmapData source(2, 1, true, 0);
  source.setPixel32(0, 0, 0xFFFF0000);
  source.setPixel32(1, 0, 0xFF0000FF);
  BitmapData turned(20, 20, true, 0);
  Matrix m;
  m.rotate(std::numbers::pi / 2);  // x' = -y, y' = x
  m.translate(10, 10);
  turned.draw(source, &m);
  EXPECT_EQ(turned.getPixel32(9, 10), 0xFFFF0000u);
  EXPECT_EQ(turned.getPixel32(9, 11), 0xFF0000FFu);
  EXPECT_EQ(turned.getPixel32(10, 10), 0u);

  // Stretching two pixels to eight makes 0..3 red and 4..7 blue when sharp. Smoothing mixes red
  // and blue at pixel 4.
  const Matrix twice = placed(4, 1, 0, 0);
  BitmapData sharp(8, 1, true, 0), smooth(8, 1, true, 0);
  sharp.draw(source, &twice);
  smooth.draw(source, &twice, nullptr, std::nullopt, nullptr, true);
  EXPECT_EQ(sharp.getPixel32(3, 0), 0xFFFF0000u);
  EXPECT_EQ(sharp.getPixel32(4, 0), 0xFF0000FFu);
  const std::uint32_t between = smooth.getPixel32(4, 0);
  EXPECT_GT((between >> 16) & 255, 0u);
  EXPECT_GT(between & 255, 0u);
}

// Straight channels, each within one step of the expected value.
void expectNear(std::uint32_t actual, std::uint32_t expected, const std::string& what) {
  // Compares the four bytes one by one, allowing one step for rounding.
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = int((actual >> shift) & 255), e = int((expected >> shift) & 255);
    EXPECT_LE(std::abs(a - e), 1) << what << std::hex << ": got " << actual << ", expected " << expected;
  }
}

// For opaque pixels, ADD gives 0x60 + 0x80 = 0xE0, then 0x40 + 0xC0 capped at 0xFF, then 0x60.
// SUBTRACT takes source from dest: 0x20, 0x80, 0x20. MULTIPLY gives 0x60 * 0x80 / 255, about 0x30,
// then 0x30, then 0x08.
TEST(BitmapDataDraw, BlendModeArithmeticOnOnePixel) {
  struct Case {
    std::optional<BlendMode> mode;
    std::uint32_t source, dest, result;
  } cases[] = {
      // Opaque source over opaque destination.
      {std::nullopt, 0xFF604020, 0xFF80C040, 0xFF604020},
      {BlendMode::NORMAL, 0xFF604020, 0xFF80C040, 0xFF604020},
      {BlendMode::ALPHA, 0xFF604020, 0xFF80C040, 0xFF604020},
      {BlendMode::ADD, 0xFF604020, 0xFF80C040, 0xFFE0FF60},
      {BlendMode::SUBTRACT, 0xFF604020, 0xFF80C040, 0xFF208020},
      {BlendMode::MULTIPLY, 0xFF604020, 0xFF80C040, 0xFF303008},
      // A half transparent source counts half.
      {std::nullopt, 0x80604020, 0xFF80C040, 0xFF708030},
      {BlendMode::ADD, 0x80604020, 0xFF80C040, 0xFFB0E050},
      {BlendMode::SUBTRACT, 0x80604020, 0xFF80C040, 0xFF50A030},
      {BlendMode::MULTIPLY, 0x80604020, 0xFF80C040, 0xFF587824},
      // Subtracting from nothing leaves nothing.
      {BlendMode::SUBTRACT, 0xFF604020, 0x00000000, 0x00000000},
  };
  // A 0x80 source alpha counts about half. NORMAL gives 0x80 + (0x60 - 0x80) / 2 = 0x70. ADD gives
  // 0x80 + 0x30 = 0xB0. SUBTRACT gives 0x80 - 0x30 = 0x50. MULTIPLY lands halfway between dest and
  // the product: (0x80 + 0x30) / 2 = 0x58.
  for (const auto& c : cases) {
    BitmapData source(1, 1, true, c.source);
    BitmapData dest(1, 1, true, c.dest);
    dest.draw(source, nullptr, nullptr, c.mode);
    expectNear(dest.getPixel32(0, 0), c.result, "mode " + std::to_string(c.mode ? int(*c.mode) : -1));
  }
}

// In the first case, red 0xFF halved is about 0x80. At alpha 0x80 over blue, that gives 0x40 red,
// 0x40 green and 0x7F blue. In the last case, 0x10 + 300 is capped at 0xFF and 0x20 - 20 gives
// 0x0C.
TEST(BitmapDataDraw, ColourTransformMultipliesStraightChannelsThenPaintsOver) {
  struct Case {
    const char* name;
    ColorTransform ct;
    std::uint32_t source, dest, result;
  } cases[] = {
      {"red halved on a half transparent orange", {0.5, 1, 1, 1}, 0x80FF8000, 0xFF0000FF, 0xFF40407F},
      {"green and blue removed", {1, 0, 0, 1}, 0xFFFFFFFF, 0xFF000000, 0xFFFF0000},
      {"alpha halved", {1, 1, 1, 0.5}, 0xFFFFFFFF, 0xFF000000, 0xFF808080},
      {"offsets added then limited", {1, 1, 1, 1, 300, -20, 0, 0}, 0xFF102030, 0xFF000000, 0xFFFF0C30},
  };
  for (const auto& c : cases) {
    BitmapData source(1, 1, true, c.source);
    BitmapData dest(1, 1, true, c.dest);
    dest.draw(source, nullptr, &c.ct);
    expectNear(dest.getPixel32(0, 0), c.result, c.name);
  }
}

TEST(BitmapDataDraw, AClipDoesNotChangeTheTintedPixelsInsideIt) {
  // Only the part of the source the clip can show is recoloured; the pixels there must not notice.
  const auto source = pattern(16, 12);
  const ColorTransform ct{0.5, 1, 0.25, 0.8, 10, 0, 0, 0};
  Matrix turned;
  turned.rotate(0.3);
  turned.scale(2.5, 2.5);
  turned.translate(30, 5);
  const Rectangle clip{33, 20, 9, 7};
  for (const bool smoothing : {false, true}) {
    const auto whole = backdrop(100, 80), clipped = backdrop(100, 80);
    whole->draw(*source, &turned, &ct, std::nullopt, nullptr, smoothing);
    clipped->draw(*source, &turned, &ct, std::nullopt, &clip, smoothing);
    for (int y = 20; y < 27; ++y)
      for (int x = 33; x < 42; ++x)
        ASSERT_EQ(raw(*clipped, x, y), raw(*whole, x, y)) << x << "," << y << (smoothing ? " smoothed" : "");
    // The pixel just left of the clip still matches a fresh backdrop, so nothing is painted
    // outside the clip.
    EXPECT_EQ(raw(*clipped, 32, 20), raw(*backdrop(100, 80), 32, 20));
  }
}

// Each degenerate source, clip or matrix must leave every pixel at the 0xFF123456 fill.
TEST(BitmapDataDraw, DegenerateDrawsPaintNothing) {
  const auto source = pattern(4, 4);
  const BitmapData empty(0, 3);
  const Rectangle negativeWidth{0, 0, -5, 10}, negativeHeight{0, 0, 10, -1},
      notANumber{std::nan(""), 0, 5, 5};
  const Matrix collapsed = placed(0, 1, 0, 0), undefined = placed(1, 1, std::nan(""), 0);
  struct Case {
    const char* name;
    const BitmapData* from;
    const Matrix* m;
    const Rectangle* clip;
  } cases[] = {
      {"zero-size source", &empty, nullptr, nullptr},
      {"negative clip width", source.get(), nullptr, &negativeWidth},
      {"negative clip height", source.get(), nullptr, &negativeHeight},
      {"clip not a number", source.get(), nullptr, &notANumber},
      {"matrix collapsed to a line", source.get(), &collapsed, nullptr},
      {"matrix not a number", source.get(), &undefined, nullptr},
  };
  for (const auto& c : cases) {
    BitmapData dest(8, 8, true, 0xFF123456);
    dest.draw(*c.from, c.m, nullptr, std::nullopt, c.clip);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) ASSERT_EQ(dest.getPixel32(x, y), 0xFF123456u) << c.name;
  }
  BitmapData nothing(0, 0);
  // Only that the call returns is checked.
  nothing.draw(*source);  // a zero-area canvas takes any draw
}

// Shifting right by one onto itself must give pixel x the old blue value x of pixel x - 1, not a
// value already shifted. So the source is read as it was before any write.
TEST(BitmapDataDraw, APictureDrawnIntoItselfReadsItsOldPixels) {
  auto picture = pattern(6, 1);
  for (int x = 0; x < 6; ++x) picture->setPixel32(x, 0, 0xFF000000u | std::uint32_t(x + 1));
  const Matrix right = placed(1, 1, 1, 0);
  picture->draw(*picture, &right);
  for (int x = 1; x < 6; ++x) EXPECT_EQ(picture->getPixel32(x, 0), 0xFF000000u | std::uint32_t(x)) << x;
}

// The sprite's own x and scaleX are ignored, so its red square fills 5..8 through m. The child's x
// of 10 still applies, so its blue square at 2..5 lands on 17..20 across and 7..10 down.
TEST(BitmapDataDraw, DisplayObjectsPaintTheirLayerThenChildrenThroughTheMatrixAlone) {
  auto sprite = std::make_shared<kit::display::Sprite>();
  sprite->graphics->beginFill(0xFF0000);
  sprite->graphics->drawRect(0, 0, 4, 4);
  sprite->graphics->endFill();
  auto child = std::make_shared<kit::display::Sprite>();
  child->graphics->beginFill(0x0000FF);
  child->graphics->drawRect(2, 2, 4, 4);
  child->graphics->endFill();
  child->x = 10;
  sprite->addChild(child);
  sprite->x = 300;  // the source's own place is not applied
  sprite->scaleX = 3;

  BitmapData dest(30, 20, true, 0);
  const Matrix m = placed(1, 1, 5, 5);
  dest.draw(*sprite, &m);
  EXPECT_EQ(dest.getPixel32(5, 5), 0xFFFF0000u);
  EXPECT_EQ(dest.getPixel32(8, 8), 0xFFFF0000u);
  EXPECT_EQ(dest.getPixel32(9, 5), 0u);
  EXPECT_EQ(dest.getPixel32(17, 7), 0xFF0000FFu);  // the child's own x is its parent's business
  EXPECT_EQ(dest.getPixel32(20, 10), 0xFF0000FFu);
  EXPECT_EQ(dest.getPixel32(21, 11), 0u);
}

TEST(BitmapDataDraw, FillOpacitiesAHairOutsideZeroToOneAreClamped) {
  // The fade cover's opacity is stepped by 0.02 and drifts just past its ends.
  struct {
    double alpha;
    std::uint32_t painted;
  } cases[] = {
      {1.0000000000000004, 0xFF000000}, {1.02, 0xFF000000}, {-1.7e-16, 0xFF808080}, {-7.5e-16, 0xFF808080}};
  // Any alpha above 1 paints opaque black. A tiny negative alpha counts as 0 and leaves the
  // 0xFF808080 backdrop.
  for (const auto& c : cases) {
    kit::display::Sprite cover;
    cover.graphics->beginFill(0, c.alpha);
    cover.graphics->drawRect(0, 0, 4, 4);
    cover.graphics->endFill();
    BitmapData dest(4, 4, true, 0xFF808080);
    dest.draw(cover);
    EXPECT_EQ(dest.getPixel32(2, 2), c.painted) << c.alpha;
  }
}

}  // namespace
