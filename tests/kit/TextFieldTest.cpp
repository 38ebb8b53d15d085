// Text fields: faces by family name, format copies and inheritance, "\n" lines, rasterising at the
// size the matrix gives, full-opacity colour, alignment and sizing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "kit/display/BitmapData.hpp"
#include "kit/text/Font.hpp"
#include "kit/text/TextField.hpp"

namespace {

using kit::display::BitmapData;
using kit::geom::Matrix;
using kit::text::TextField;
using kit::text::TextFieldAutoSize;
using kit::text::TextFormat;
using kit::text::TextFormatAlign;

// Path of the regular DejaVu Sans face that every test loads; SetUp asserts it loaded, so the
// suite fails at once where the file is absent.
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Bounding box of inked pixels, inclusive at both ends. It starts inverted (x0 and y0 huge, x1 and
// y1 at -1), so the first hit sets all four edges, and none() stays true until a pixel is found.
struct Ink {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive
  bool none() const { return x1 < 0; }
  int width() const { return x1 - x0 + 1; }
  int height() const { return y1 - y0 + 1; }
};

// Scans columns fromX up to toX, excluding toX, on every row; a negative toX means the bitmap's
// full width. A pixel counts when its alpha byte is nonzero, so 0x01000000 counts but 0x00FFFFFF
// does not.
Ink inkOf(const BitmapData& b, int fromX = 0, int toX = -1) {
  Ink ink;
  if (toX < 0) toX = b.width();
  for (int y = 0; y < b.height(); ++y)
    for (int x = fromX; x < toX; ++x)
      if (b.getPixel32(x, y) >> 24) {
        ink.x0 = std::min(ink.x0, x), ink.x1 = std::max(ink.x1, x);
        ink.y0 = std::min(ink.y0, y), ink.y1 = std::max(ink.y1, y);
      }
  return ink;
}

class TextFieldTest : public ::testing::Test {
 protected:
  // Loading the face makes its family name resolvable for the default format. LEFT auto-size makes
  // the field fit its text, so width and height follow from the text alone.
  void SetUp() override {
    font = kit::text::Font::fromFile(kDejaVu);
    ASSERT_NE(font, nullptr);
    field.setEmbedFonts(true);
    field.setAutoSize(TextFieldAutoSize::LEFT);
    field.setTextColor(0xFFFFFF);
    field.setDefaultTextFormat(TextFormat(font->fontName, 12));
  }

  // Sets the text, then draws the field into a 200 x 120 transparent bitmap through a uniform
  // scale matrix; a scale of 1 is the identity.
  std::shared_ptr<BitmapData> paint(const std::string& text, double scale = 1) {
    field.setText(text);
    auto target = std::make_shared<BitmapData>(200, 120, true, 0);
    const Matrix m(scale, 0, 0, scale, 0, 0);
    target->draw(field, &m);
    return target;
  }

  std::shared_ptr<kit::text::Font> font;
  TextField field;
};

// The first paint proves the face draws under its family name, so empty ink in the loop comes only
// from the format: an unknown family or no family at all.
TEST_F(TextFieldTest, FindsFacesByFamilyNameOnly) {
  EXPECT_FALSE(inkOf(*paint("Hello")).none());
  struct {
    const char* name;
    TextFormat format;
  } faceless[] = {{"unknown family", TextFormat("No Such Family", 12)}, {"no family", TextFormat()}};
  for (const auto& c : faceless) {
    field.setDefaultTextFormat(c.format);
    EXPECT_TRUE(inkOf(*paint("Hello")).none()) << c.name;
  }
}

TEST_F(TextFieldTest, DefaultFormatIsCopiedAndUnsetPropertiesInherit) {
  TextFormat format(font->fontName, 20);
  field.setDefaultTextFormat(format);
  format.size = 40;  // the field holds its own copy
  EXPECT_EQ(field.defaultTextFormat().size, 20);

  field.setText("abcd");
  // The range end is exclusive: on "abcd", indices 1 and 2 get size 30, while 0 and 3 keep 20 and
  // the default family.
  field.setTextFormat(TextFormat(std::nullopt, 30), 1, 3);  // size only: the family stays
  EXPECT_EQ(field.formatAt(0), TextFormat(font->fontName, 20));
  EXPECT_EQ(field.formatAt(1), TextFormat(font->fontName, 30));
  EXPECT_EQ(field.formatAt(2), TextFormat(font->fontName, 30));
  EXPECT_EQ(field.formatAt(3), TextFormat(font->fontName, 20));

  // With no range the format applies to all the text and merges per character: the alignment is
  // added, and each character's own size is kept.
  field.setTextFormat(TextFormat(std::nullopt, std::nullopt, TextFormatAlign::CENTER));
  EXPECT_EQ(field.formatAt(1), TextFormat(font->fontName, 30, TextFormatAlign::CENTER));

  field.setText("xyz");  // new text takes the default format again
  EXPECT_EQ(field.formatAt(1), TextFormat(font->fontName, 20));
}

TEST_F(TextFieldTest, LinesBreakAtNewlinesAndAnEmptyLineKeepsItsHeight) {
  field.setText("A");
  const double line = field.textHeight();
  ASSERT_GT(line, 10);
  field.setText("A\n\nB");
  // "A\n\nB" is three lines, so the empty middle line still adds one full line height.
  EXPECT_DOUBLE_EQ(field.textHeight(), 3 * line);
  field.setText("AB\nA");
  const double two = field.textWidth();
  field.setText("AB");
  // textWidth is the widest line's width, so the shorter second line "A" adds nothing beyond "AB".
  EXPECT_DOUBLE_EQ(two, field.textWidth());

  const auto target = paint("A\n\nB");
  const Ink firstRows = inkOf(*target);
  BitmapData top(200, 120, true, 0);
  field.setText("A");
  top.draw(field);
  // Both layouts start at the same top row; the later check allows 1.5 px because glyph bottoms
  // fall on whole pixels.
  EXPECT_EQ(inkOf(top).y0, firstRows.y0);
  // B lies two lines below A.
  EXPECT_NEAR(firstRows.y1 - inkOf(top).y1, 2 * line, 1.5);
}

// At scale 1.5 the glyphs are rasterised at 18 px, so their ink must match native 18 px text pixel
// for pixel, not a resampled 12 px image.
TEST_F(TextFieldTest, TwelvePixelTextAtOneAndAHalfIsEighteenPixelTextNotAStretchedImage) {
  const auto scaled = paint("Hag", 1.5);
  field.setDefaultTextFormat(TextFormat(font->fontName, 18));
  const auto native = paint("Hag", 1);
  const Ink a = inkOf(*scaled), b = inkOf(*native);
  ASSERT_FALSE(a.none());
  ASSERT_EQ(a.width(), b.width());
  ASSERT_EQ(a.height(), b.height());
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      ASSERT_EQ(scaled->getPixel32(a.x0 + x, a.y0 + y), native->getPixel32(b.x0 + x, b.y0 + y))
          << x << "," << y;
  // The gutter grows with the field: 2 px at 1:1 is 3 px at 1.5x.
  EXPECT_EQ(a.x0 - b.x0, 1);
}

TEST_F(TextFieldTest, TextIsPaintedInTheTextColourAtFullOpacity) {
  field.setTextColor(0x40C0FF);
  field.setDefaultTextFormat(TextFormat(font->fontName, 40));
  const auto target = paint("I");
  std::uint32_t strongest = 0;
  for (int y = 0; y < target->height(); ++y)
    for (int x = 0; x < target->width(); ++x) strongest = std::max(strongest, target->getPixel32(x, y));
  // getPixel32 puts alpha in the top byte, so the largest value is a fully opaque pixel; it must
  // equal 0xFF followed by the colour, unblended.
  EXPECT_EQ(strongest, 0xFF40C0FFu);
}

TEST_F(TextFieldTest, AFixedSizeFieldClipsAndAnAutoSizedOneFitsItsText) {
  field.setText("Wide text here");
  const double fitted = field.width();
  // An auto-sized field is its text's extent plus a gutter on each side.
  EXPECT_DOUBLE_EQ(fitted, field.textWidth() + 2 * TextField::GUTTER);
  EXPECT_DOUBLE_EQ(field.height(), field.textHeight() + 2 * TextField::GUTTER);

  field.setAutoSize(TextFieldAutoSize::NONE);
  field.setWidth(30);
  field.setHeight(100);
  EXPECT_DOUBLE_EQ(field.width(), 30);
  const Ink clipped = inkOf(*paint("Wide text here"));
  ASSERT_FALSE(clipped.none());
  // Ink stops left of x = 30, the fixed width, even though the text is wider.
  EXPECT_LT(clipped.x1, 30);
}

TEST_F(TextFieldTest, AlignmentPlacesShortLinesAcrossTheWidestLine) {
  // Paints ten I's over one I, then copies from y = 2 + lineHeight downward into a fresh bitmap,
  // so its ink is the second line alone. lineHeight comes from a one-line "I", truncated to whole
  // pixels.
  auto secondLine = [&](TextFormatAlign align) {
    field.setDefaultTextFormat(TextFormat(font->fontName, 20, align));
    const auto target = paint("IIIIIIIIII\nI");
    field.setText("I");
    const int lineHeight = int(field.textHeight());
    BitmapData below(200, 120, true, 0);
    below.copyPixels(*target, {0, double(2 + lineHeight), 200, 100}, {0, 0});
    return std::pair(inkOf(*target), inkOf(below));
  };
  const auto [leftAll, left] = secondLine(TextFormatAlign::LEFT);
  const auto [rightAll, right] = secondLine(TextFormatAlign::RIGHT);
  const auto [centreAll, centre] = secondLine(TextFormatAlign::CENTER);
  const auto [justifiedAll, justified] = secondLine(TextFormatAlign::JUSTIFY);
  EXPECT_EQ(left.x0, leftAll.x0);
  EXPECT_NEAR(right.x1, rightAll.x1, 1);
  EXPECT_NEAR((centre.x0 + centre.x1) / 2.0, (centreAll.x0 + centreAll.x1) / 2.0, 1);
  // JUSTIFY places the short line like LEFT here.
  EXPECT_EQ(justified.x0, left.x0);  // without wrapping every line ends its paragraph
}

// A field keeps what it laid out for the next paint; whatever changes in between, the next paint shows
// what a new field in the same state shows. Each change alone is enough to be seen.
TEST_F(TextFieldTest, APaintAfterAChangeMatchesAFreshFieldsPaint) {
  const Matrix one(1, 0, 0, 1, 0, 0);
  const auto nothing = [](TextField&) {};
  const auto fixedRight = [](TextField& f) {
    f.setAutoSize(TextFieldAutoSize::NONE);
    f.setWidth(150);
    f.setTextFormat(TextFormat(std::nullopt, std::nullopt, TextFormatAlign::RIGHT));
  };
  struct Case {
    const char* name;
    std::function<void(TextField&)> before;  // then painted once
    std::function<void(TextField&)> change;  // then painted again
    Matrix matrix;
  } cases[] = {
      {"nothing", nothing, nothing, one},
      {"the same text again", nothing, [](TextField& f) { f.setText("Ready?\nGo"); }, one},
      {"other text of the same length", nothing, [](TextField& f) { f.setText("Ready!\nGo"); }, one},
      {"a larger size for all of it", nothing,
       [](TextField& f) { f.setTextFormat(TextFormat(std::nullopt, 20)); }, one},
      {"a larger size for two characters", nothing,
       [](TextField& f) { f.setTextFormat(TextFormat(std::nullopt, 20), 1, 3); }, one},
      {"a centred default, then the text again", nothing,
       [](TextField& f) {
         f.setDefaultTextFormat(TextFormat(f.defaultTextFormat().font, 12, TextFormatAlign::CENTER));
         f.setText("Ready?\nGo");
       },
       one},
      {"a fixed width made wider", fixedRight, [](TextField& f) { f.setWidth(170); }, one},
      {"sized to the text again", fixedRight, [](TextField& f) { f.setAutoSize(TextFieldAutoSize::LEFT); },
       one},
      {"another colour", nothing, [](TextField& f) { f.setTextColor(0x3366FF); }, one},
      {"one and a half times as large", nothing, nothing, Matrix(1.5, 0, 0, 1.5, 0, 0)},
      {"moved by a fraction", nothing, nothing, Matrix(1, 0, 0, 1, 10.4, 3.7)},
      {"turned", nothing, nothing, Matrix(0.9, 0.3, -0.3, 0.9, 30, 5)},
      {"another face under the family's name", nothing,
       [](TextField&) {
         // Loading the bold face here is the change; it runs for both fields, so both must draw
         // with whatever face the family name resolves to afterwards.
         ASSERT_NE(kit::text::Font::fromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"),
                   nullptr);
       },
       one},
  };
  for (const auto& c : cases) {
    // Each case starts from the regular face under the family's name.
    font = kit::text::Font::fromFile(kDejaVu);
    auto setUp = [&](TextField& f) {
      f.setEmbedFonts(true);
      f.setAutoSize(TextFieldAutoSize::LEFT);
      f.setTextColor(0xFFFFFF);
      f.setDefaultTextFormat(TextFormat(font->fontName, 12));
      f.setText("Ready?\nGo");
      c.before(f);
    };
    // Only the reused field is painted before the change; the fresh one first paints after it. Any
    // layout the reused field kept from its first paint and failed to redo therefore shows up as
    // differing pixels.
    TextField reused, fresh;
    setUp(reused);
    BitmapData first(200, 120, true, 0);
    first.draw(reused, &one);
    c.change(reused);
    BitmapData again(200, 120, true, 0), expected(200, 120, true, 0);
    again.draw(reused, &c.matrix);
    setUp(fresh);
    c.change(fresh);
    expected.draw(fresh, &c.matrix);
    int differing = 0;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 200; ++x) differing += again.getPixel32(x, y) != expected.getPixel32(x, y);
    EXPECT_EQ(differing, 0) << c.name;
    // Also requires ink, so two empty paints cannot pass as equal.
    EXPECT_FALSE(inkOf(again).none()) << c.name;
  }
}

TEST_F(TextFieldTest, CountsCharactersAndReplacesBytesThatAreNotUtf8) {
  field.setText(
      "\xD0\x9A"
      "a");  // U+041A then a
  // length counts code points, not bytes: the two-byte sequence and "a" give 2.
  EXPECT_EQ(field.length(), 2);
  field.setText(
      "a\xFF"
      "b\xC0\xAF");  // a stray byte and an overlong slash
  // Each byte that cannot start or continue valid UTF-8 becomes U+FFFD, stored as three bytes. The
  // overlong pair becomes two replacements, one per byte.
  EXPECT_EQ(field.text(),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD\xEF\xBF\xBD");
  // a, FFFD, b, FFFD, FFFD: five characters.
  EXPECT_EQ(field.length(), 5);
  // Text with invalid bytes still lays out and draws the rest, including " ok".
  EXPECT_FALSE(inkOf(*paint("\xFF\xFE ok")).none());
}

}  // namespace
