// The pixel loops that stand in for cairo paint what cairo paints, pixel for pixel: pictures and filled
// rectangles on whole pixels, and the frame's composite of the stage into the screen.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "kit/Lib.hpp"
#include "kit/display/Bitmap.hpp"
#include "kit/display/BitmapData.hpp"
#include "kit/display/BitmapDataPaint.hpp"
#include "kit/display/Sprite.hpp"
#include "kit/display/Stage.hpp"
#include "support/Harness.hpp"

namespace {

using kit::display::Bitmap;
using kit::display::BitmapData;
using kit::display::Sprite;

// Copies each row's first width() pixels and skips whatever lies past them up to the stride, so
// two bitmaps compare by their visible pixels alone; a 50 x 45 bitmap gives 2250 entries, row
// after row.
std::vector<std::uint32_t> rawPixels(const BitmapData& b) {
  std::vector<std::uint32_t> out;
  for (int y = 0; y < b.height(); ++y)
    out.insert(out.end(), b.pixels() + y * b.stride(), b.pixels() + y * b.stride() + b.width());
  return out;
}

// Reports the first few pixels where two pictures of the same size differ.
void expectSamePixels(const BitmapData& fast, const BitmapData& cairo, const std::string& name) {
  // Walks the first picture's length, so both must be the same size; it stops after three
  // differences so that a picture wrong everywhere still gives a short report.
  const auto a = rawPixels(fast), b = rawPixels(cairo);
  int reported = 0;
  for (std::size_t i = 0; i < a.size() && reported < 3; ++i)
    if (a[i] != b[i]) {
      ++reported;
      // The flat index turns back into a position: with a width of 50, index 107 is pixel 7,2.
      ADD_FAILURE() << name << " at " << i % std::size_t(fast.width()) << "," << i / std::size_t(fast.width())
                    << std::hex << ": fast " << a[i] << ", cairo " << b[i];
    }
}

// Every pixel different: opaque, translucent and clear ones, rows all opaque and rows all clear.
std::shared_ptr<BitmapData> picture(int w, int h) {
  auto b = std::make_shared<BitmapData>(w, h, true, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Alpha follows the position, e.g. x 1, y 2 gives (37 + 22) % 256 = 59; every fourth row is
      // then forced opaque and the row two after it clear.
      std::uint32_t a = (x * 37 + y * 11) % 256;
      if (y % 4 == 1) a = 255;
      if (y % 4 == 3) a = 0;
      // Red, green and blue are also taken from the coordinates, so neighbouring pixels differ and
      // a pixel painted one place off shows as a mismatch.
      b->setPixel32(x, y, a << 24 | std::uint32_t(x * 15) << 16 | std::uint32_t(y * 20) << 8 | ((x ^ y) * 9));
    }
  return b;
}

// Alpha is 255 everywhere, so the opaque-source path is tested as well as the blended one.
std::shared_ptr<BitmapData> opaque(int w, int h) {
  auto b = std::make_shared<BitmapData>(w, h, true, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b->setPixel32(x, y, 0xFF000000u | std::uint32_t(x * 9) << 16 | std::uint32_t(y * 7));
  return b;
}

// A destination whose pixels take many values in every channel, some of them translucent.
std::shared_ptr<BitmapData> backdrop(int w, int h) {
  // Alpha is 255 minus a value below 200, so it stays between 56 and 255: the backdrop is never
  // fully clear but often translucent, which tests blending onto a destination that is not opaque.
  auto b = std::make_shared<BitmapData>(w, h, true, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b->setPixel32(x, y,
                    std::uint32_t(255 - (x * 7 + y * 3) % 200) << 24 | std::uint32_t(x * 5 + y) % 256 << 16 |
                        std::uint32_t(y * 9) % 256 << 8 | std::uint32_t(x * y) % 256);
  return b;
}

// How a cairo context is set up before a display object paints into it.
struct Setup {
  const char* name;
  std::function<void(cairo_t*)> apply;
};

// Built once and shared by the tests, which each run every setup: plain, whole and fractional
// moves, moves off either edge, scaling, rotation, clips, a pushed group and the ADD operator.
const std::vector<Setup>& setups() {
  static const std::vector<Setup> all = {
      {"untouched", [](cairo_t*) {}},
      {"moved by whole pixels", [](cairo_t* cr) { cairo_translate(cr, 5, 3); }},
      {"partly off the top left", [](cairo_t* cr) { cairo_translate(cr, -7, -4); }},
      {"partly off the bottom right", [](cairo_t* cr) { cairo_translate(cr, 30, 25); }},
      {"moved by a fraction", [](cairo_t* cr) { cairo_translate(cr, 2.5, 1.25); }},
      {"enlarged", [](cairo_t* cr) { cairo_scale(cr, 2, 2); }},
      {"turned", [](cairo_t* cr) { cairo_rotate(cr, std::numbers::pi / 7); }},
      {"clipped to two rectangles",
       [](cairo_t* cr) {
         // Both rectangles go into one path, so the clip is their union.
         cairo_rectangle(cr, 2, 3, 10, 12);
         cairo_rectangle(cr, 20, 8, 9, 30);
         cairo_clip(cr);
         // Translated after clipping, so the clip stays where it was drawn and the painting moves
         // within it.
         cairo_translate(cr, 1, 2);
       }},
      {"clipped between pixels",
       [](cairo_t* cr) {
         // The clip's left and bottom edges fall inside pixels, so those pixels are only partly
         // covered.
         cairo_rectangle(cr, 2.5, 3, 10, 12.25);
         cairo_clip(cr);
       }},
      {"into a group",
       [](cairo_t* cr) {
         cairo_rectangle(cr, 4, 4, 20, 20);
         cairo_clip(cr);
         // Later painting lands in a temporary surface, which finish() composites back through the
         // clip.
         cairo_push_group(cr);
         cairo_translate(cr, 3, 3);
       }},
      {"added", [](cairo_t* cr) { cairo_set_operator(cr, CAIRO_OPERATOR_ADD); }},
  };
  return all;
}

// Only the group setup leaves the context drawing into a surface other than its target; without
// popping and painting it, whatever was painted into the group would never reach the bitmap.
void finish(cairo_t* cr) {
  if (cairo_get_group_target(cr) != cairo_get_target(cr)) {
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
  }
}

// Each case paints the same picture two ways onto identical backdrops: through Bitmap::render, and
// straight through cairo with the filter that the smoothing flag implies.
TEST(PaintPaths, PicturesPaintAsCairoPaintsThem) {
  const std::shared_ptr<BitmapData> pictures[] = {picture(37, 29), opaque(21, 9)};
  for (const auto& setup : setups())
    for (const auto& source : pictures)
      for (bool smoothing : {false, true}) {
        // Only the mixed picture is 37 wide, so the width is enough to name which one is painted.
        const std::string name = std::string(setup.name) + (source->width() == 37 ? ", mixed" : ", opaque") +
                                 (smoothing ? ", smoothed" : "");
        Bitmap bitmap(source, kit::display::PixelSnapping::AUTO, smoothing);
        const auto fast = backdrop(50, 45), cairo = backdrop(50, 45);
        fast->write([&](BitmapData::Writer& out) {
          kit::display::ContextPtr cr(cairo_create(out.surface()));
          setup.apply(cr.get());
          bitmap.render(cr.get());
          finish(cr.get());
        });
        cairo->write([&](BitmapData::Writer& out) {
          kit::display::ContextPtr cr(cairo_create(out.surface()));
          setup.apply(cr.get());
          source->setAsSource(cr.get());
          // Nearest when unsmoothed and bilinear when smoothed, matching what the Bitmap was built
          // with.
          cairo_pattern_set_filter(cairo_get_source(cr.get()),
                                   smoothing ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
          cairo_paint(cr.get());
          finish(cr.get());
        });
        expectSamePixels(*fast, *cairo, name);
      }
}

// The shapes include a negative width and height (x 13 to 25, y 21 to 30), one running past the
// canvas, a fractional edge at 2.5 and one of zero width.
TEST(PaintPaths, FilledRectanglesPaintAsCairoFillsThem) {
  struct Shape {
    double x, y, w, h;
  } shapes[] = {{3, 4, 20, 10}, {25, 30, -12, -9}, {-5, 40, 70, 20}, {2.5, 1, 10, 10}, {4, 4, 0, 10}};
  // Every opacity a byte holds in black, as the fade cover is; a few in other colours.
  std::vector<double> everyAlpha, someAlphas = {0, 0.5, 1.0 / 3, 0.999, 1e-3, 1, 1.02};
  // Black is checked at all 256 opacities; other colours only at the few in someAlphas, which
  // includes 1.02, above the range.
  for (int a = 0; a <= 255; ++a) everyAlpha.push_back(a / 255.0);
  const std::uint32_t colours[] = {0x000000, 0xFFFFFF, 0x3399CC, 0x80FF01};
  for (const auto& setup : setups())
    for (std::uint32_t colour : colours)
      for (double alpha : colour == 0 ? everyAlpha : someAlphas) {
        Sprite sprite;
        sprite.graphics->beginFill(colour, alpha);
        // All rectangles go into the sprite's one fill; the cairo side below fills each one on its
        // own.
        for (const auto& s : shapes) sprite.graphics->drawRect(s.x, s.y, s.w, s.h);
        sprite.graphics->endFill();
        const auto fast = backdrop(50, 45), cairo = backdrop(50, 45);
        fast->write([&](BitmapData::Writer& out) {
          kit::display::ContextPtr cr(cairo_create(out.surface()));
          setup.apply(cr.get());
          sprite.render(cr.get());
          finish(cr.get());
        });
        cairo->write([&](BitmapData::Writer& out) {
          kit::display::ContextPtr cr(cairo_create(out.surface()));
          setup.apply(cr.get());
          for (const auto& s : shapes) {
            cairo_new_path(cr.get());
            cairo_rectangle(cr.get(), s.x, s.y, s.w, s.h);
            // The colour is split into channels of 0 to 1, and alpha is capped at 1, so 1.02 is
            // compared with a full fill.
            cairo_set_source_rgba(cr.get(), (colour >> 16) / 255.0, ((colour >> 8) & 255) / 255.0,
                                  (colour & 255) / 255.0, std::min(alpha, 1.0));
            cairo_fill(cr.get());
          }
          finish(cr.get());
        });
        expectSamePixels(*fast, *cairo,
                         std::string(setup.name) + ", colour " + std::to_string(colour) + ", alpha " +
                             std::to_string(alpha));
      }
}

// fillRect must replace the pixels, not blend over them, storing the colour premultiplied, and
// leave every pixel outside the rectangle as it was, including where the rectangle runs off the
// bitmap.
TEST(PaintPaths, FillingARectangleReplacesExactlyItsPixels) {
  struct Case {
    kit::geom::Rectangle r;
    std::uint32_t colour;
  } cases[] = {
      {{0, 0, 70, 40}, 0xFF123456},   {{3, 2, 1, 1}, 0x80FFFFFF},    {{5, 7, 17, 3}, 0xFFFFFFFF},
      {{-4, 30, 33, 20}, 0x00000000}, {{60, -3, 30, 9}, 0x7F0A0B0C}, {{2, 2, 64, 35}, 0x01020304},
  };
  for (const auto& c : cases) {
    const auto filled = backdrop(70, 40), before = backdrop(70, 40);
    filled->fillRect(c.r, c.colour);
    const auto now = rawPixels(*filled), was = rawPixels(*before);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 70; ++x) {
        // Half-open bounds: a rectangle at 3,2 of size 1 x 1 covers only pixel 3,2.
        const bool inside = x >= c.r.x && x < c.r.x + c.r.width && y >= c.r.y && y < c.r.y + c.r.height;
        const std::uint32_t want = inside ? kit::display::premultiply(c.colour) : was[y * 70 + x];
        if (now[y * 70 + x] != want) {
          ADD_FAILURE() << std::hex << c.colour << " at " << std::dec << x << "," << y;
          // Returns on the first mismatch, so the cases after a failing one are not checked.
          return;
        }
      }
  }
}

// The frame's composite against cairo painting the same stage step by step: the stage colour, then each
// layer in order.
TEST(PaintPaths, TheCompositeOfAFrameIsCairos) {
  constexpr std::uint32_t kStageColour = 0x336699;
  // Canvases the size of the stage, as the framework's is.
  const auto canvas = opaque(800, 480);
  const auto withOneTranslucentPixel = opaque(800, 480);
  // Half alpha at one pixel, so the stage colour must show through there alone.
  withOneTranslucentPixel->setPixel32(400, 200, 0x80FF0000);
  const auto withClearRow = opaque(800, 480);
  // Filling with 0 leaves row 300 fully clear, showing the stage colour across it.
  withClearRow->fillRect({0, 300, 800, 1}, 0);
  const auto mixed = picture(800, 480);

  struct Case {
    const char* name;
    std::shared_ptr<BitmapData> canvas;
    double x, y, rotation;
    double cover;  // the cover's opacity; below 0: no cover
  } cases[] = {
      {"opaque canvas", canvas, 0, 0, 0, -1},
      {"one translucent pixel", withOneTranslucentPixel, 0, 0, 0, -1},
      {"a clear row", withClearRow, 0, 0, 0, -1},
      {"translucent and clear rows", mixed, 0, 0, 0, -1},
      {"moved, the stage colour beside it", withOneTranslucentPixel, 9, -5, 0, -1},
      {"under a clear cover", canvas, 0, 0, 0, 0},
      {"under a half cover", withOneTranslucentPixel, 0, 0, 0, 0.5},
      {"moved under a half cover", mixed, -3, 7, 0, 0.5},
      {"under a full cover", canvas, 0, 0, 0, 1},
      {"at a fraction of a pixel", withOneTranslucentPixel, 0.5, 0, 0, 0.3},
      {"turned", mixed, 10, 0, 12, 0.3},
  };
  for (const auto& c : cases) {
    testkit::Harness harness;
    harness.boot([] {});
    auto* stage = kit::Lib::stage();
    stage->color = kStageColour;
    auto layer = std::make_shared<Sprite>();  // an empty parent, as the framework's handler is
    auto bitmap = std::make_shared<Bitmap>(c.canvas);
    bitmap->x = c.x;
    bitmap->y = c.y;
    bitmap->rotation = c.rotation;
    layer->addChild(bitmap);
    stage->addChild(layer);
    // An empty sprite above the canvas layer, which must change nothing in the composite.
    stage->addChild(std::make_shared<Sprite>());
    if (c.cover >= 0) {
      auto cover = std::make_shared<Sprite>();
      cover->graphics->beginFill(0, c.cover);
      cover->graphics->drawRect(0, 0, 800, 480);
      cover->graphics->endFill();
      stage->addChild(cover);
    }
    // One frame is enough for the stage to be composited into the screen.
    harness.frames(1);

    BitmapData expected(800, 480, false, 0);
    expected.write([&](BitmapData::Writer& out) {
      kit::display::ContextPtr cr(cairo_create(out.surface()));
      // 0x336699 split into its red, green and blue bytes, matching kStageColour.
      cairo_set_source_rgb(cr.get(), 0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0);
      cairo_paint(cr.get());
      cairo_save(cr.get());
      cairo_translate(cr.get(), c.x, c.y);
      // The rotation is given in degrees: 12 becomes about 0.209 radians.
      cairo_rotate(cr.get(), c.rotation * std::numbers::pi / 180);
      c.canvas->setAsSource(cr.get());
      cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_NEAREST);
      cairo_paint(cr.get());
      // Restored before the cover, so the cover is drawn untransformed over the whole screen.
      cairo_restore(cr.get());
      if (c.cover >= 0) {
        cairo_rectangle(cr.get(), 0, 0, 800, 480);
        cairo_set_source_rgba(cr.get(), 0, 0, 0, c.cover);
        cairo_fill(cr.get());
      }
    });
    // The screen must match cairo's stepwise painting pixel for pixel, with no tolerance.
    expectSamePixels(kit::Lib::screen(), expected, c.name);
  }
}

// A frame whose layers are the last frame's, unchanged and in place, leaves the screen as it is; any
// change to a layer, the stage colour or the screen itself composites it again.
TEST(PaintPaths, TheScreenIsCompositedAgainOnlyWhenSomethingOnItChanged) {
  testkit::Harness harness;
  harness.boot([] {});
  auto* stage = kit::Lib::stage();
  const auto canvas = opaque(800, 480);
  auto bitmap = std::make_shared<Bitmap>(canvas);
  auto cover = std::make_shared<Sprite>();
  stage->addChild(bitmap);
  stage->addChild(cover);
  auto paintCover = [&](double opacity) {
    cover->graphics->clear();
    cover->graphics->beginFill(0, opacity);
    cover->graphics->drawRect(0, 0, 800, 480);
    cover->graphics->endFill();
  };
  // The cover starts at 0.25, so changing it to 0.5 later really changes it.
  paintCover(0.25);

  struct Change {
    const char* name;
    std::function<void()> make;
  };
  const std::vector<Change> changes = {
      {"the canvas's pixels", [&] { canvas->setPixel32(5, 5, 0xFF00FF00); }},
      {"the canvas's place", [&] { bitmap->x += 1; }},
      {"the cover", [&] { paintCover(0.5); }},
      {"the stage colour", [&] { stage->color ^= 0x10; }},
      {"the screen",
       [&] {
         // screen() hands back a const reference; painting into it directly must count as a change
         // too.
         const_cast<BitmapData&>(kit::Lib::screen()).fillRect({0, 0, 9, 9}, 0xFF0000FF);
       }},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.name);
    // Two frames let the last change settle; the third must then leave the screen's version as it
    // was.
    harness.frames(2);
    const std::uint64_t stamp = kit::Lib::screen().version();
    harness.frames(1);
    EXPECT_EQ(kit::Lib::screen().version(), stamp);
    change.make();
    harness.frames(1);
    // The change must make the very next frame composite again.
    EXPECT_NE(kit::Lib::screen().version(), stamp);
    BitmapData expected(800, 480, false, 0);
    expected.write([&](BitmapData::Writer& out) {
      kit::display::ContextPtr cr(cairo_create(out.surface()));
      // The expected picture is the stage composited afresh into a new bitmap, which the screen
      // must equal after the change.
      stage->composite(cr.get());
    });
    expectSamePixels(kit::Lib::screen(), expected, change.name);
  }
}

}  // namespace
