// The graphics module: its drawing state, and what each painting operation leaves in the canvas and on
// the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "PictureLibrary.hpp"
#include "gale2d/Gale.hpp"
#include "gale2d/Handler.hpp"
#include "gale2d/utils/GaleGraphics.hpp"
#include "kit/Lib.hpp"
#include "kit/display/Sprite.hpp"
#include "kit/display/Stage.hpp"
#include "support/Harness.hpp"

using gale2d::Gale;
using gale2d::utils::GaleGraphics;
using gale2d::utils::Quad;

namespace {

// Opaque black and white, alpha in the top byte. blank() paints BLACK, so inkOf and canvasIs read
// any other value as paint.
constexpr std::uint32_t BLACK = 0xFF000000, WHITE = 0xFFFFFFFF;

// Every pixel of the test picture names its own position.
std::uint32_t gridPixel(int x, int y) { return 0xFF000055u | std::uint32_t(x) << 16 | std::uint32_t(y) << 8; }

// Builds a size-by-size picture whose every pixel is gridPixel of its own position, so a probe can
// name the source pixel that landed on the canvas. For example, pixel (2, 3) is 0xFF020355: x in
// the red byte, y in the green byte, 0x55 in blue. The encoding stays unique only while size is at
// most 256.
std::shared_ptr<kit::display::BitmapData> grid(int size) {
  // Starts fully transparent; the loop then overwrites every pixel, so the start value never
  // shows.
  auto b = std::make_shared<kit::display::BitmapData>(size, size, true, 0);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) b->setPixel32(x, y, gridPixel(x, y));
  return b;
}

// Straight channels, each within `tolerance` steps of the expected value.
::testing::AssertionResult near(std::uint32_t actual, std::uint32_t expected, int tolerance = 1) {
  // Compares all four bytes (blue, green, red, alpha) one at a time. With the default tolerance,
  // 0xFF7F8181 is accepted for 0xFF808080, which absorbs rounding in blended results.
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(int((actual >> shift) & 255) - int((expected >> shift) & 255)) > tolerance)
      return ::testing::AssertionFailure() << std::hex << "got " << actual << ", expected " << expected;
  return ::testing::AssertionSuccess();
}

// Inclusive bounding box of the non-black pixels seen by inkOf. The start values let the first hit
// win both min and max. x1 stays -1 only if nothing was found, so none() needs no other field.
struct Ink {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  bool none() const { return x1 < 0; }
};

class GraphicsModule : public ::testing::Test {
 protected:
  // Pictures and the font are registered with the library before boot, so Gale::init and later
  // newImage and font calls find them. g is borrowed from Gale::graphics, not owned. The final
  // blank() gives every test a black canvas.
  void SetUp() override {
    library = testkit::PictureLibrary::install();
    library->pictures["grid.png"] = grid(64);
    library->pictures["white.png"] = std::make_shared<kit::display::BitmapData>(8, 8, true, WHITE);
    library->fontFiles["img/font.ttf"] = testkit::kDejaVu;
    h.boot([] { Gale::init(); });
    g = Gale::graphics.get();
    blank();
  }

  // The fixture treats the canvas as 800 by 480; canvasIs and the far-off shape probes rely on
  // that size.
  void blank(std::uint32_t colour = BLACK) { Gale::handler->canvas->fillRect({0, 0, 800, 480}, colour); }

  // Scans the half-open region [x0, x1) by [y0, y1) but records inclusive extremes, so a single
  // painted pixel at (5, 5) gives the box 5,5 to 5,5.
  Ink inkOf(int x0, int y0, int x1, int y1) const {
    Ink ink;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (h.canvasPixel(x, y) != BLACK) {
          ink.x0 = std::min(ink.x0, x), ink.x1 = std::max(ink.x1, x);
          ink.y0 = std::min(ink.y0, y), ink.y1 = std::max(ink.y1, y);
        }
    return ink;
  }

  // Samples every third pixel in each direction. This is enough for the whole-canvas checks here,
  // but a mark thinner than three pixels could fall between samples.
  bool canvasIs(std::uint32_t colour) const {
    for (int y = 0; y < 480; y += 3)
      for (int x = 0; x < 800; x += 3)
        if (h.canvasPixel(x, y) != colour) return false;
    return true;
  }

  testkit::Harness h;
  std::shared_ptr<testkit::PictureLibrary> library;
  GaleGraphics* g = nullptr;
};

// ---- drawing state

TEST_F(GraphicsModule, SetColorLimitsComponentsKeepsFractionsAndSetsTheMultipliers) {
  // Out-of-range components are clamped to 0..255 while fractions survive. Alpha defaults to 255.
  // Each multiplier is the component over 255, so 127.5 gives 0.5.
  g->setColor(300, -5, 127.5);
  const auto c = g->getColor();
  // getColor hands out the handler's own record, not a copy, which is why editing it in place
  // works in the next test.
  EXPECT_EQ(c, Gale::handler->color) << "the handler's record itself";
  EXPECT_EQ(std::vector<double>({c->r, c->g, c->b, c->a}), std::vector<double>({255, 0, 127.5, 255}));
  const auto& ct = g->_colorTransform;
  EXPECT_EQ(
      std::vector<double>({ct.redMultiplier, ct.greenMultiplier, ct.blueMultiplier, ct.alphaMultiplier}),
      std::vector<double>({1, 0, 0.5, 1}));
  // With no arguments setColor makes a fresh white record rather than resetting the old one; c
  // still points at the earlier record.
  g->setColor();
  EXPECT_NE(g->getColor(), c) << "a new record each call";
  EXPECT_EQ(g->getColor()->g, 255);
  g->setBackgroundColor();
  const auto bg = g->getBackgroundColor();
  EXPECT_EQ(std::vector<double>({bg->r, bg->g, bg->b, bg->a}), std::vector<double>({255, 255, 255, 255}));
}

// Nothing calls setColor here: the multipliers follow the record's fields at paint time. Alpha 0
// hides both the shape and the image. Alpha 255 with blue 0 turns the white picture yellow.
TEST_F(GraphicsModule, ChangingTheColourRecordInPlaceReachesTheNextPainting) {
  g->getColor()->a = 0;
  g->rectangle("fill", 0, 0, 10, 10);
  g->draw(g->newImage("white.png"), 20, 0);
  EXPECT_EQ(h.canvasPixel(5, 5), BLACK);
  EXPECT_EQ(h.canvasPixel(22, 2), BLACK);
  g->getColor()->a = 255;
  g->getColor()->b = 0;
  g->draw(g->newImage("white.png"), 20, 0);
  EXPECT_EQ(h.canvasPixel(22, 2), 0xFFFFFF00u);
}

// Setting the background paints nothing by itself. clear() then fills with it at full alpha
// although alpha 0 was asked, and empties the live layer gr.
TEST_F(GraphicsModule, TheBackgroundShowsAtTheNextClearAndAlwaysOpaque) {
  g->rectangle("fill", 0, 0, 10, 10);
  g->setBackgroundColor(0, 0, 255, 0);
  EXPECT_EQ(h.canvasPixel(100, 100), BLACK);
  g->clear();
  EXPECT_TRUE(canvasIs(0xFF0000FF));
  EXPECT_TRUE(g->gr->empty());
}

// Font, line join and translation are deliberately set here so the test can show that reset leaves
// them as they were.
TEST_F(GraphicsModule, ResetRestoresColoursBlendingAndSizesOnly) {
  const auto font = g->setNewFont("img/font.ttf");
  g->setColor(1, 2, 3, 4);
  g->setBackgroundColor(5, 6, 7, 8);
  g->setBlendMode("additive");
  g->setLineWidth(3);
  g->setPointSize(5);
  g->setLineJoin("bevel");
  g->translate(4, 5);
  g->reset();
  const auto c = g->getColor(), bg = g->getBackgroundColor();
  EXPECT_EQ(std::vector<double>({c->r, c->g, c->b, c->a}), std::vector<double>({255, 255, 255, 255}));
  EXPECT_EQ(std::vector<double>({bg->r, bg->g, bg->b, bg->a}), std::vector<double>({0, 0, 0, 255}));
  EXPECT_EQ(g->_colorTransform.alphaMultiplier, 1);
  EXPECT_EQ(g->getBlendMode(), "alpha");
  EXPECT_EQ(g->getLineWidth(), 1);
  EXPECT_EQ(g->getPointSize(), 1);
  EXPECT_EQ(g->getFont(), font);
  EXPECT_EQ(g->getLineJoin(), "bevel");
  EXPECT_EQ(g->_dx, 4);
}

// A name outside the table keeps the previous mode: "normal" after "subtractive" still answers
// subtractive, and "" after "multiplicative" still answers multiplicative. Upper-case "ADD" is
// accepted as additive. Both an unset mode and a stored NORMAL read back as "alpha".
TEST_F(GraphicsModule, BlendModeAndLineJoinNamesOutsideTheirTablesAreIgnored) {
  EXPECT_EQ(g->_blendMode, std::nullopt);
  EXPECT_EQ(g->getBlendMode(), "alpha") << "no mode paints as normal blending";
  struct {
    const char* set;
    const char* answered;
  } modes[] = {{"additive", "additive"},
               {"ADD", "additive"},
               {"subtractive", "subtractive"},
               {"normal", "subtractive"},
               {"multiplicative", "multiplicative"},
               {"", "multiplicative"},
               {"alpha", "alpha"}};
  for (const auto& m : modes) {
    g->setBlendMode(m.set);
    EXPECT_EQ(g->getBlendMode(), m.answered) << m.set;
  }
  g->setBlendMode("additive");
  g->setBlendMode();
  EXPECT_EQ(g->getBlendMode(), "alpha");
  g->_blendMode = kit::display::BlendMode::NORMAL;
  EXPECT_EQ(g->getBlendMode(), "alpha");

  // Line joins follow the same rule: "round" keeps miter, upper-case "BEVEL" is taken as bevel,
  // and the starting value is "none".
  EXPECT_EQ(g->getLineJoin(), "none");
  struct {
    const char* set;
    const char* answered;
  } joins[] = {
      {"miter", "miter"}, {"round", "miter"}, {"bevel", "bevel"}, {"BEVEL", "bevel"}, {"none", "none"}};
  for (const auto& j : joins) {
    g->setLineJoin(j.set);
    EXPECT_EQ(g->getLineJoin(), j.answered) << j.set;
  }
}

// Two translates leave (5, 5), not (15, 5): each setter overwrites its fields. push keeps them.
// The rectangle still lands at (10, 10), so the stored transform is never applied to painting.
TEST_F(GraphicsModule, TheStoredTransformIsReplacedNotCombinedAndMovesNothing) {
  g->translate(10, 0);
  g->translate(5, 5);
  g->scale(3, 3);
  g->rotate(1);
  g->shear(0.5, 0.25);
  g->push();
  EXPECT_EQ(std::vector<double>({g->_dx, g->_dy, g->_scaleX, g->_angle, g->_kx, g->_ky}),
            std::vector<double>({5, 5, 3, 1, 0.5, 0.25}));
  g->rectangle("fill", 10, 10, 2, 2);
  EXPECT_EQ(h.canvasPixel(10, 10), WHITE);
  EXPECT_EQ(h.canvasPixel(15, 15), BLACK);
  g->origin();
  EXPECT_EQ(std::vector<double>({g->_dx, g->_dy, g->_scaleX, g->_scaleY, g->_angle, g->_kx}),
            std::vector<double>({0, 0, 1, 1, 0, 0}));
}

// printf's "center" is held in _textFormat but reaches the field's default format only when
// setFont rebuilds it. The rebuilt format carries the kit font name, the size 14 and that
// alignment.
TEST_F(GraphicsModule, SetFontNamesTheKitFontInTheTextFormat) {
  const auto font = g->newFont("img/font.ttf", 14);
  g->printf("x", 0, 0, 100, "center");
  EXPECT_EQ(g->_textField->defaultTextFormat().align, std::nullopt) << "printf's alignment waits for setFont";
  g->setFont(font);
  EXPECT_EQ(g->getFont(), font);
  const kit::text::TextFormat expected("DejaVu Sans", 14, kit::text::TextFormatAlign::CENTER);
  EXPECT_EQ(g->_textFormat, expected);
  EXPECT_EQ(g->_textField->defaultTextFormat(), expected);
  EXPECT_EQ(g->_textField->formatAt(0), expected) << "the text already in the field takes it too";

  // A font without a face becomes current but leaves the text in the face it had.
  const auto missing = g->newFont("img/none.ttf", 30);
  // A font whose file is missing, and even nullptr, becomes current without touching the field's
  // format, so print still inks in the earlier face.
  g->setFont(missing);
  EXPECT_EQ(g->getFont(), missing);
  g->setFont(nullptr);
  EXPECT_EQ(g->getFont(), nullptr);
  EXPECT_EQ(g->_textField->defaultTextFormat(), expected);
  g->print("I", 10, 10, 0, 2, 2);
  EXPECT_FALSE(inkOf(0, 0, 200, 100).none());
}

// ---- shapes

TEST_F(GraphicsModule, OnlyLineOutlinesRectanglesAndCirclesAndOnlyFillFillsPolygons) {
  // Mode names are matched exactly. Only lower-case "line" outlines rectangles and circles; any
  // other string, including "LINE" and "", fills them. Polygons fill only on exact "fill", so
  // "FILL" outlines. The probes are the shape's centre, a pixel just inside its right edge, and
  // one just outside.
  const std::vector<GaleGraphics::Point> square = {{20, 20}, {60, 20}, {60, 60}, {20, 60}};
  struct Case {
    const char* shape;
    const char* mode;
    bool filled;
  } cases[] = {
      {"rectangle", "line", false}, {"rectangle", "LINE", true}, {"rectangle", "fill", true},
      {"rectangle", "", true},      {"circle", "line", false},   {"circle", "Line", true},
      {"circle", "fill", true},     {"polygon", "fill", true},   {"polygon", "line", false},
      {"polygon", "FILL", false},
  };
  for (const auto& c : cases) {
    blank();
    const std::string shape = c.shape;
    if (shape == "rectangle") g->rectangle(c.mode, 20, 20, 40, 40);
    if (shape == "circle") g->circle(c.mode, 40, 40, 20);
    if (shape == "polygon") g->polygon(c.mode, square);
    EXPECT_EQ(h.canvasPixel(40, 40), c.filled ? WHITE : BLACK) << c.shape << " " << c.mode;
    EXPECT_NE(h.canvasPixel(59, 40), BLACK) << c.shape << " " << c.mode << ": the edge is painted";
    EXPECT_EQ(h.canvasPixel(62, 40), BLACK) << c.shape << " " << c.mode;
  }
}

// Size 4 at (10, 20) covers x 10..13 and y 20..23, with the point as the top-left corner. The scan
// reaches three pixels past each side to show nothing spills.
TEST_F(GraphicsModule, APointFillsTheSquareFromItsCornerBySize) {
  g->setPointSize(4);
  g->point(10, 20);
  for (int y = 17; y < 27; ++y)
    for (int x = 7; x < 17; ++x) {
      const bool inside = x >= 10 && x < 14 && y >= 20 && y < 24;
      EXPECT_EQ(h.canvasPixel(x, y), inside ? WHITE : BLACK) << x << "," << y;
    }
}

// Additive mode would give white here; 0xFF808080 shows shapes blend normally with alpha 128 over
// black. Width 6 centred on y = 50 reaches 48 and 52 but not 54.
TEST_F(GraphicsModule, ShapesUseTheDrawingAlphaAndWidthButNotTheBlendMode) {
  g->setBlendMode("additive");
  g->setColor(255, 255, 255, 128);
  g->rectangle("fill", 0, 0, 10, 10);
  EXPECT_TRUE(near(h.canvasPixel(5, 5), 0xFF808080));
  g->setColor(255, 0, 0);
  g->setLineWidth(6);
  g->line(100, 50, 200, 50);
  EXPECT_EQ(h.canvasPixel(150, 48), 0xFFFF0000u);
  EXPECT_EQ(h.canvasPixel(150, 52), 0xFFFF0000u);
  EXPECT_EQ(h.canvasPixel(150, 54), BLACK);
}

// The diagonal from (0, 0) to (10, 10) passes (5, 5) but not (5, 9).
TEST_F(GraphicsModule, LinesJoinTheirPointsAndAnEmptyListOnlyComplains) {
  g->line(0, 0, 10, 10);
  EXPECT_NE(h.canvasPixel(5, 5), BLACK);
  EXPECT_EQ(h.canvasPixel(5, 9), BLACK);

  blank();
  g->rectangle("fill", 300, 300, 4, 4);
  std::vector<double> none;
  // An empty list only traces the message; the rectangle painted just before stays in gr.
  g->line(none);
  EXPECT_EQ(h.traceMessages(), std::vector<std::string>{"Array is empty."});
  EXPECT_FALSE(g->gr->empty()) << "the layer keeps the last shape";

  std::vector<double> odd = {1, 2, 3};
  // The list is passed by reference and an odd one is trimmed in place to whole pairs, here {1,
  // 2}. No second trace is written, as the count at the end confirms.
  g->line(odd);
  EXPECT_EQ(odd, (std::vector<double>{1, 2}));
  std::vector<double> path = {100, 100, 140, 100, 140, 140};
  g->line(path);
  EXPECT_NE(h.canvasPixel(120, 100), BLACK);
  EXPECT_NE(h.canvasPixel(140, 120), BLACK);
  // Three points give two segments and no closing one, so the square's inside stays black.
  EXPECT_EQ(h.canvasPixel(120, 120), BLACK) << "the path is not closed";
  EXPECT_EQ(h.traceMessages().size(), 1u);
}

TEST_F(GraphicsModule, PolygonAndLineOutlinesAreOnePathJoinedAtEveryCornerAsARectanglesIs) {
  struct Case {
    double width, alpha, corner;
  };
  // Wide, every corner must be joined; thin and translucent, no vertex may be painted twice.
  for (const Case& c : {Case{10, 255, 100}, Case{1, 128, 100.5}, Case{3, 100, 100.25}}) {
    SCOPED_TRACE(c.width);
    g->setColor(255, 255, 255, c.alpha);
    g->setLineWidth(c.width);
    // The square's side is 60, so its far corner lies inside the probed region for every offset.
    const double far = c.corner + 60;
    // The pixels around the square, to be compared with the rectangle's.
    const auto around = [this] {
      std::vector<std::uint32_t> out;
      for (int y = 80; y < 180; ++y)
        for (int x = 80; x < 180; ++x) out.push_back(h.canvasPixel(x, y));
      return out;
    };
    blank();
    g->rectangle("line", c.corner, c.corner, 60, 60);
    const auto rectangle = around();

    blank();
    g->polygon("line", {{c.corner, c.corner}, {far, c.corner}, {far, far}, {c.corner, far}});
    EXPECT_TRUE(around() == rectangle) << "polygon";

    // The list form of line, around the same square back to its start, is the same outline.
    blank();
    std::vector<double> path = {c.corner, c.corner, far, c.corner, far, far, c.corner, far};
    path.insert(path.end(), {c.corner, c.corner});
    g->line(path);
    EXPECT_TRUE(around() == rectangle) << "line";
  }

  // An open line is joined at its inner corner only: its ends are cut square.
  g->setColor(255, 255, 255);
  g->setLineWidth(10);
  blank();
  // Width 10 on an open path. The join fills the outer corner at (402, 97), but nothing extends
  // past the start at x = 300 or the end at y = 200.
  std::vector<double> open = {300, 100, 400, 100, 400, 200};
  g->line(open);
  EXPECT_EQ(h.canvasPixel(402, 97), WHITE) << "the outer corner is filled by the join";
  EXPECT_EQ(h.canvasPixel(297, 100), BLACK);
  EXPECT_EQ(h.canvasPixel(400, 202), BLACK);
}

// gr is made non-empty first, then the canvas is blanked. None of the four calls paints the canvas
// or resets that layer. printf records position, scale and alignment.
TEST_F(GraphicsModule, ArcPrintfAnEmptyPolygonAndDrawWithoutADrawablePaintNothing) {
  g->rectangle("fill", 300, 300, 4, 4);
  blank();
  g->setFont(g->newFont("img/font.ttf"));
  g->arc("fill", 100, 100, 50, 0, 3);
  g->printf("Hello", 10, 10, 200, "right", 0, 2, 2);
  g->polygon("fill", {});
  g->draw(nullptr, 10, 10);
  EXPECT_TRUE(canvasIs(BLACK));
  EXPECT_FALSE(g->gr->empty()) << "none of them touches the live layer";
  // printf only sets the field up.
  EXPECT_EQ(g->_textField->x, 10);
  EXPECT_EQ(g->_textField->scaleX, 2);
  EXPECT_EQ(g->_textFormat.align, kit::text::TextFormatAlign::RIGHT);
}

TEST_F(GraphicsModule, ShapesFarBeyondTheCanvasPaintWhatTheirArithmeticSays) {
  struct Case {
    const char* what;
    std::function<void()> paint;
    std::vector<std::pair<int, int>> inked, clear;
  };
  // At 3e7 the shapes reach far past the canvas on the right and bottom, and in one case on the
  // left and top. Each case lists pixels that must be white and pixels that must stay black.
  const double huge = 3e7;
  const std::vector<Case> cases = {
      {"fill from (100, 100)",
       [&] { g->rectangle("fill", 100, 100, huge, huge); },
       {{100, 100}, {799, 479}, {100, 479}, {799, 100}},
       {{99, 99}, {99, 300}, {300, 99}}},
      {"fill up to (50, 50)",
       [&] { g->rectangle("fill", -huge, -huge, huge + 50, huge + 50); },
       {{0, 0}, {49, 49}, {0, 49}},
       {{50, 50}, {50, 0}, {0, 50}, {400, 240}}},
      {"outline from (100, 100)",
       [&] { g->rectangle("line", 100, 100, huge, huge); },
       {{400, 99}, {400, 100}, {99, 400}, {100, 400}},
       {{400, 102}, {102, 400}, {400, 400}, {98, 98}}},
      {"triangle from (100, 100)",
       [&] {
         g->polygon("fill", {{100, 100}, {huge, 100}, {100, huge}});
       },
       {{100, 100}, {799, 479}, {400, 240}},
       {{99, 400}, {400, 99}}},
      {"outlined triangle",
       [&] {
         g->polygon("line", {{100, 100}, {huge, 100}, {100, huge}});
       },
       {{400, 99}, {400, 100}, {99, 400}},
       {{400, 400}, {400, 102}}},
      {"line to far away",
       [&] { g->line(100, 240, huge, 240); },
       {{100, 240}, {799, 240}},
       {{99, 240}, {400, 243}}},
      // Curves are flattened to within a tenth of a pixel, so the pixels their edges cross are not probed.
      {"disc from x = 100",
       [&] { g->circle("fill", 100 + huge, 240, huge); },
       {{101, 240}, {101, 0}, {101, 479}, {799, 0}},
       {{98, 240}, {98, 0}, {98, 479}}},
      {"circle through x = 100",
       [&] {
         // Runs after the loop's setLineWidth(2), so this case strokes at 4. The edge at x = 100
         // then covers 98..101: 99 and 100 are inked, 96 and 103 stay clear.
         g->setLineWidth(4);
         g->circle("line", 100 + huge, 240, huge);
       },
       {{99, 240}, {100, 240}, {100, 0}, {99, 479}},
       {{96, 240}, {103, 240}, {400, 240}}},
      {"disc over all", [&] { g->circle("fill", 400, 240, huge); }, {{0, 0}, {799, 479}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    blank();
    // Colour and width are reset before every case, so the width 4 one case sets cannot leak into
    // the next.
    g->setColor(255, 255, 255);
    g->setLineWidth(2);
    c.paint();
    for (auto [x, y] : c.inked) EXPECT_EQ(h.canvasPixel(x, y), WHITE) << x << "," << y;
    for (auto [x, y] : c.clear) EXPECT_EQ(h.canvasPixel(x, y), BLACK) << x << "," << y;
  }
}

// ---- images

struct Probe {
  // Canvas position to read, and the grid pixel expected there or nothing for black.
  int x, y;
  std::optional<std::pair<int, int>> from;  // the picture's pixel expected there, or nothing painted
};

// The 64-pixel grid is drawn with its origin at (x, y). With origin (8, 8) at scale 2, pixel (0,
// 0) starts at 100 - 8*2 = 84. At 4 by 2, pixel (63, 63) covers x 252..255 and y 126..127, and x
// 256 is empty. A quarter turn sends the picture's x axis down and its y axis left, so pixel (0,
// 1) lands at (98, 50).
TEST_F(GraphicsModule, ImagesLandWithTheirOriginAtXYTurnedThenScaled) {
  const auto image = g->newImage("grid.png");
  using P = std::pair<int, int>;
  struct Case {
    const char* name;
    double x, y, r, sx, sy, ox, oy;
    std::vector<Probe> probes;
  } cases[] = {
      {"plain",
       100,
       50,
       0,
       1,
       1,
       0,
       0,
       {{100, 50, P{0, 0}}, {163, 113, P{63, 63}}, {99, 50, {}}, {164, 50, {}}}},
      {"origin", 100, 50, 0, 1, 1, 8, 8, {{100, 50, P{8, 8}}, {92, 42, P{0, 0}}, {91, 42, {}}}},
      // The origin is in the picture's own pixels: applied before scaling.
      {"origin at x2",
       100,
       50,
       0,
       2,
       2,
       8,
       8,
       {{100, 50, P{8, 8}}, {101, 51, P{8, 8}}, {102, 50, P{9, 8}}, {98, 48, P{7, 7}}, {84, 34, P{0, 0}}}},
      {"x4 by x2",
       0,
       0,
       0,
       4,
       2,
       0,
       0,
       {{3, 1, P{0, 0}}, {4, 2, P{1, 1}}, {255, 127, P{63, 63}}, {256, 0, {}}}},
      // A quarter turn about the origin: the picture's x axis points down.
      {"turned",
       100,
       50,
       std::numbers::pi / 2,
       1,
       1,
       0,
       0,
       {{99, 50, P{0, 0}}, {99, 51, P{1, 0}}, {98, 50, P{0, 1}}, {100, 50, {}}}},
  };
  for (const auto& c : cases) {
    blank();
    g->draw(image, c.x, c.y, c.r, c.sx, c.sy, c.ox, c.oy);
    for (const auto& p : c.probes)
      EXPECT_EQ(h.canvasPixel(p.x, p.y), p.from ? gridPixel(p.from->first, p.from->second) : BLACK)
          << c.name << " at " << p.x << "," << p.y;
  }
}

// A 4-pixel grid at scale 1e4 spans 40000 pixels, so the whole canvas from (100, 100) shows only
// pixel (0, 0). Whole and fractional scales must agree around the origin point, so the placement
// is exact arithmetic even at that size.
TEST_F(GraphicsModule, ImagesEnlargedFarBeyondTheCanvasLandWhereTheArithmeticSays) {
  library->pictures["grid4.png"] = grid(4);
  using P = std::pair<int, int>;
  struct Case {
    const char* name;
    const char* picture;
    double x, y, r, s, ox, oy;
    std::vector<Probe> probes;
  };
  // With the picture's point (2, 3) at (400, 240), its pixel (2, 3) lies right of and below that point
  // and (1, 2) left of and above it; turned half way, the other way round.
  const std::vector<Probe> aroundTheOrigin = {{399, 239, P{1, 2}}, {400, 240, P{2, 3}}, {399, 240, P{1, 3}},
                                              {0, 0, P{1, 2}},     {799, 479, P{2, 3}}, {799, 0, P{2, 2}}};
  // A half turn swaps the sides. Pixel (2, 3) now lies up and left of the origin and (1, 2) down
  // and right; the bottom-left corner shows (2, 2).
  const Case cases[] = {
      {"4x4 at 1e4",
       "grid4.png",
       100,
       100,
       0,
       1e4,
       0,
       0,
       {{100, 100, P{0, 0}}, {799, 479, P{0, 0}}, {99, 99, {}}, {99, 300, {}}, {300, 99, {}}}},
      {"whole scale", "grid.png", 400, 240, 0, 1e4, 2, 3, aroundTheOrigin},
      {"fractional scale", "grid.png", 400, 240, 0, 12345.5, 2, 3, aroundTheOrigin},
      {"turned half way",
       "grid.png",
       400,
       240,
       std::numbers::pi,
       1e4,
       2,
       3,
       {{399, 239, P{2, 3}}, {400, 240, P{1, 2}}, {0, 0, P{2, 3}}, {799, 479, P{1, 2}}, {0, 479, P{2, 2}}}},
  };
  for (const auto& c : cases) {
    blank();
    g->draw(g->newImage(c.picture), c.x, c.y, c.r, c.s, c.s, c.ox, c.oy);
    for (const auto& p : c.probes)
      EXPECT_EQ(h.canvasPixel(p.x, p.y), p.from ? gridPixel(p.from->first, p.from->second) : BLACK)
          << c.name << " at " << p.x << "," << p.y;
  }

  // Tinted, the enlarged picture keeps the tint.
  blank();
  // Pure red tint keeps only the red byte. Pixel (1, 2), 0xFF010255, shows as 0xFF010000, so the
  // tint survives the huge enlargement.
  g->setColor(255, 0, 0);
  g->draw(g->newImage("grid.png"), 400, 240, 0, 12345.5, 12345.5, 2, 3);
  EXPECT_EQ(h.canvasPixel(399, 239), 0xFF010000u);
  EXPECT_EQ(h.canvasPixel(400, 240), 0xFF020000u);
}

TEST_F(GraphicsModule, AQuadAtScaleFourShowsExactlyItsRectangle) {
  const auto image = g->newImage("grid.png");
  // A 16 by 16 rectangle at (16, 32) of the 64 by 64 picture. At scale 4 each source pixel is a 4
  // by 4 block, so the quad covers 40..103 on both axes.
  const auto quad = g->newQuad(16, 32, 16, 16, 64, 64);
  using P = std::pair<int, int>;
  const std::vector<Probe> at40 = {
      {40, 40, P{16, 32}}, {43, 43, P{16, 32}},   {44, 40, P{17, 32}},
      {40, 44, P{16, 33}}, {103, 103, P{31, 47}}, {39, 40, {}},
      {104, 40, {}},       {40, 39, {}},          {40, 104, {}},
  };
  struct Case {
    const char* name;
    double r, ox, oy;
    int shift;  // how far up and left the origin moves the quad
  } cases[] = {{"plain", 0, 0, 0, 0}, {"the angle is ignored", 1.2, 0, 0, 0}, {"origin (2, 2)", 0, 2, 2, 8}};
  for (const auto& c : cases) {
    blank();
    g->draw(image, 40, 40, c.r, 4, 4, c.ox, c.oy, quad);
    for (const auto& p : at40)
      EXPECT_EQ(h.canvasPixel(p.x - c.shift, p.y - c.shift),
                p.from ? gridPixel(p.from->first, p.from->second) : BLACK)
          << c.name << " at " << p.x - c.shift << "," << p.y - c.shift;
    // The buffer width is the quad's 16 pixels times the scale of 4.
    EXPECT_EQ(g->_bufferRect.width, 64);
  }
  // A negative scale gives a negative clip, which paints nothing.
  blank();
  g->draw(image, 100, 100, 0, -4, 4, 0, 0, quad);
  EXPECT_TRUE(canvasIs(BLACK));
}

// The white picture is 8 by 8 at (10, 10), so (12, 12) is tinted and (18, 12) shows the untouched
// background. Blend mode persists between cases, so the three cases with no mode must run before
// any mode is set. Additive gives 0x40 + 0x80 = 0xC0, subtractive 0xC0 - 0x80 = 0x40, and
// multiplying by white leaves the background.
TEST_F(GraphicsModule, ImagesAreTintedByTheDrawingColourAndBlendMode) {
  const auto white = g->newImage("white.png");
  struct Case {
    const char* name;
    gale2d::Color colour;
    const char* mode;
    std::uint32_t under, result;
  } cases[] = {
      {"as they are", {255, 255, 255, 255}, nullptr, BLACK, WHITE},
      {"red keeps only red", {255, 0, 0, 255}, nullptr, BLACK, 0xFFFF0000},
      {"half transparent", {255, 255, 255, 128}, nullptr, BLACK, 0xFF808080},
      {"added", {128, 128, 128, 255}, "additive", 0xFF404040, 0xFFC0C0C0},
      {"subtracted", {128, 128, 128, 255}, "subtractive", 0xFFC0C0C0, 0xFF404040},
      {"multiplied", {255, 255, 255, 255}, "multiplicative", 0xFF804020, 0xFF804020},
  };
  for (const auto& c : cases) {
    blank(c.under);
    g->setColor(c.colour.r, c.colour.g, c.colour.b, c.colour.a);
    if (c.mode) g->setBlendMode(c.mode);
    g->draw(white, 10, 10);
    EXPECT_TRUE(near(h.canvasPixel(12, 12), c.result)) << c.name;
    EXPECT_EQ(h.canvasPixel(18, 12), c.under) << c.name;
  }
}

// ---- text

TEST_F(GraphicsModule, TextIsPaintedInTheDrawingColourAtFullOpacity) {
  // Even in additive mode with alpha 128 or 40, the brightest pixel is the full drawing colour, so
  // text ignores the drawing alpha. Taking the numeric maximum works because every pixel is
  // opaque.
  g->setNewFont("img/font.ttf");
  struct {
    gale2d::Color colour;
    std::uint32_t strongest;
  } cases[] = {{{255, 255, 255, 128}, WHITE}, {{255, 0, 0, 40}, 0xFFFF0000}};
  for (const auto& c : cases) {
    blank();
    g->setColor(c.colour.r, c.colour.g, c.colour.b, c.colour.a);
    g->setBlendMode("additive");
    g->print("I", 10, 10, 0, 4, 4);
    std::uint32_t strongest = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) strongest = std::max(strongest, h.canvasPixel(x, y));
    EXPECT_EQ(strongest, c.strongest);
  }
}

// At scale 1.5 the ink of "H" starts a few pixels right of and below (100, 100), within the
// field's own margin.
TEST_F(GraphicsModule, PrintPutsTheTextsCornerAtXYAndTurnsItAboutItsOwnPoint) {
  g->setNewFont("img/font.ttf");
  g->print("H", 100, 100, 0, 1.5, 1.5);
  const Ink plain = inkOf(0, 0, 300, 300);
  ASSERT_FALSE(plain.none());
  EXPECT_GE(plain.x0, 100);
  EXPECT_LE(plain.x0, 108);
  EXPECT_GE(plain.y0, 100);
  EXPECT_LE(plain.y0, 112);
  EXPECT_NEAR(plain.y1 - plain.y0 + 1, 13, 1) << "a 12 px capital H at 1.5x";

  blank();
  // With no turn, an origin of (7, 9) leaves the ink box exactly where it was.
  g->print("H", 100, 100, 0, 1.5, 1.5, 7, 9);
  const Ink shifted = inkOf(0, 0, 300, 300);
  EXPECT_EQ(std::vector<int>({shifted.x0, shifted.y0, shifted.x1, shifted.y1}),
            std::vector<int>({plain.x0, plain.y0, plain.x1, plain.y1}))
      << "unturned, the origin moves nothing";

  // Half a turn about the field's centre maps the field onto itself, mirroring the ink through it.
  const double cx = g->_textField->width() / 2, cy = g->_textField->height() / 2;
  blank();
  g->print("H", 100, 100, std::numbers::pi, 1.5, 1.5, cx, cy);
  const Ink turned = inkOf(0, 0, 300, 300);
  const double centreX = 100 + cx * 1.5, centreY = 100 + cy * 1.5;
  EXPECT_NEAR(turned.x0 + 0.5, 2 * centreX - (plain.x1 + 0.5), 1.5);
  EXPECT_NEAR(turned.y0 + 0.5, 2 * centreY - (plain.y1 + 0.5), 1.5);
}

// ---- what stays on screen

TEST_F(GraphicsModule, TheLastShapeOfAFrameShowsAgainOnTheLiveLayer) {
  // Each frame the half-transparent rectangle gives 0x80 on the canvas. If it is still the last
  // shape when the frame ends, the screen composites it once more, 0x80 + (0xFF - 0x80)/2 ≈ 0xC0.
  // A later text leaves it as the last shape; a later image or shape replaces it.
  const auto white = g->newImage("white.png");
  g->setNewFont("img/font.ttf");
  struct Case {
    const char* name;
    std::function<void()> after;
    bool twice;
  } cases[] = {
      {"nothing after it", [] {}, true},
      {"text after it", [&] { g->print("x", 300, 300); }, true},
      {"an image after it", [&] { g->draw(white, 300, 300); }, false},
      {"a shape elsewhere after it", [&] { g->rectangle("fill", 300, 300, 5, 5); }, false},
  };
  for (const auto& c : cases) {
    Gale::draw = [&] {
      g->setColor(255, 255, 255, 128);
      g->rectangle("fill", 10, 10, 20, 20);
      g->setColor();
      c.after();
    };
    h.frames(1);
    EXPECT_TRUE(near(h.canvasPixel(15, 15), 0xFF808080)) << c.name;
    EXPECT_TRUE(near(h.screenPixel(15, 15), c.twice ? 0xFFC0C0C0 : 0xFF808080)) << c.name;
  }
}

// The green picture covers 0..39, the red rectangle 20..39 and the stage sprite 30..39. Each probe
// shows the topmost layer: canvas, then the live layer, then the sprite added to the stage. (45,
// 45) is outside all three.
TEST_F(GraphicsModule, TheScreenShowsTheCanvasThenTheLiveLayerThenLaterSprites) {
  auto overlay = std::make_shared<kit::display::Sprite>();
  overlay->graphics->beginFill(0x0000FF);
  overlay->graphics->drawRect(30, 30, 10, 10);
  overlay->graphics->endFill();
  kit::Lib::stage()->addChild(overlay);
  library->pictures["green.png"] = std::make_shared<kit::display::BitmapData>(40, 40, true, 0xFF00FF00);
  const auto green = g->newImage("green.png");
  Gale::draw = [&] {
    g->draw(green, 0, 0);
    g->setColor(255, 0, 0);
    g->rectangle("fill", 20, 20, 20, 20);
    g->setColor();
  };
  h.frames(1);
  EXPECT_EQ(h.screenPixel(10, 10), 0xFF00FF00u);
  EXPECT_EQ(h.screenPixel(25, 25), 0xFFFF0000u);
  EXPECT_EQ(h.screenPixel(35, 35), 0xFF0000FFu);
  EXPECT_EQ(h.screenPixel(45, 45), BLACK);
}

}  // namespace
