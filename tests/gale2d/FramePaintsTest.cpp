// Paints kept pending to the end of the frame: a frame that repeats the last leaves the canvas alone, any
// difference repaints it, and whoever uses the canvas or a picture first sees the paints made in order.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PictureLibrary.hpp"
#include "gale2d/FramePaints.hpp"
#include "gale2d/Gale.hpp"
#include "gale2d/Handler.hpp"
#include "gale2d/utils/GaleGraphics.hpp"
#include "kit/display/BitmapData.hpp"
#include "kit/display/Graphics.hpp"
#include "kit/display/Sprite.hpp"
#include "kit/display/Tilesheet.hpp"
#include "kit/text/Font.hpp"
#include "support/Harness.hpp"

using gale2d::Gale;

namespace {

constexpr std::uint32_t RED = 0xFFFF0000, GREEN = 0xFF00FF00, BLUE = 0xFF0000FF, WHITE = 0xFFFFFFFF;

// What one frame draws; each field is something a variation can change.
struct Scene {
  double background = 20;
  double alpha = 200;
  double rectangleX = 10;
  double pictureX = 100;
  double pictureRed = 255;  // the tint of the picture alone
  std::string blend = "alpha";
  int quadWidth = 0;  // 0: the whole picture
  std::string text = "Korvel";
  double textRed = 255;
  bool largerFont = false;
  bool extraLine = false;
  bool rectangleFirst = true;
};

class FramePaints : public ::testing::Test {
 protected:
  void SetUp() override {
    library = testkit::PictureLibrary::install();
    picture = std::make_shared<kit::display::BitmapData>(16, 16, true, 0xFF40C080);
    picture->setPixel32(3, 3, RED);
    library->pictures["card.png"] = picture;
    library->fontFiles["img/font.ttf"] = testkit::kDejaVu;
    h.boot([this] {
      Gale::init();
      image = Gale::graphics->newImage("card.png");
      font = Gale::graphics->newFont("img/font.ttf", 14);
      largerFont = Gale::graphics->newFont("img/font.ttf", 20);
      Gale::draw = [this] { draw(); };
    });
  }

  void draw() {
    auto* g = Gale::graphics.get();
    g->setColor(255, 255, 255, scene.alpha);
    auto rectangle = [&] { g->rectangle("fill", scene.rectangleX, 10, 30, 20); };
    auto picture = [&] {
      g->setColor(scene.pictureRed, 255, 255, scene.alpha);
      g->setBlendMode(scene.blend);
      const auto quad = scene.quadWidth ? g->newQuad(0, 0, scene.quadWidth, 16, 16, 16) : nullptr;
      g->draw(image, scene.pictureX, 40, 0, 2, 2, 0, 0, quad);
      g->setBlendMode("alpha");
      g->setColor(255, 255, 255, scene.alpha);
    };
    if (scene.rectangleFirst) {
      rectangle();
      picture();
    } else {
      picture();
      rectangle();
    }
    g->setColor(scene.textRed, 255, 255);
    g->setFont(scene.largerFont ? largerFont : font);
    g->print(scene.text, 200, 100);
    if (scene.extraLine) g->line(0, 0, 300, 200);
  }

  // The background shows from the clear that opens the next frame, so it is set between frames.
  void setScene(const Scene& s) {
    scene = s;
    Gale::graphics->setBackgroundColor(scene.background, 0, 0);
  }

  kit::display::BitmapData& canvas() const { return *Gale::handler->canvas; }

  std::vector<std::uint32_t> pixels() const {
    std::vector<std::uint32_t> out;
    out.reserve(800 * 480);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 800; ++x) out.push_back(canvas().getPixel32(x, y));
    return out;
  }

  // The canvas as painting the scene afresh makes it: someone else's mark on the canvas keeps the next
  // frame from taking anything as already there.
  std::vector<std::uint32_t> paintedAfresh() {
    canvas().setPixel32(799, 479, BLUE);
    h.frames();
    return pixels();
  }

  testkit::Harness h;
  std::shared_ptr<testkit::PictureLibrary> library;
  std::shared_ptr<kit::display::BitmapData> picture;
  std::shared_ptr<gale2d::utils::Image> image;
  std::shared_ptr<gale2d::utils::Font> font, largerFont;
  Scene scene;
};

TEST_F(FramePaints, ARepeatedFrameLeavesTheCanvasAloneAndAnyDifferenceRepaintsIt) {
  struct Variation {
    const char* name;
    std::function<void(Scene&, kit::display::BitmapData&)> change;
  };
  const std::vector<Variation> variations = {
      {"background", [](Scene& s, auto&) { s.background = 21; }},
      {"drawing alpha", [](Scene& s, auto&) { s.alpha = 199; }},
      {"rectangle place", [](Scene& s, auto&) { s.rectangleX = 11; }},
      {"picture place", [](Scene& s, auto&) { s.pictureX = 100.5; }},
      {"picture pixels", [](Scene&, auto& p) { p.setPixel32(5, 5, BLUE); }},
      {"picture pixels the same again", [](Scene&, auto& p) { p.setPixel32(3, 3, RED); }},
      {"picture tint", [](Scene& s, auto&) { s.pictureRed = 128; }},
      {"blend mode", [](Scene& s, auto&) { s.blend = "additive"; }},
      {"quad", [](Scene& s, auto&) { s.quadWidth = 8; }},
      {"text", [](Scene& s, auto&) { s.text = "Korvell"; }},
      {"text colour", [](Scene& s, auto&) { s.textRed = 0; }},
      {"font", [](Scene& s, auto&) { s.largerFont = true; }},
      {"one paint more", [](Scene& s, auto&) { s.extraLine = true; }},
      {"order", [](Scene& s, auto&) { s.rectangleFirst = false; }},
  };
  for (const auto& v : variations) {
    SCOPED_TRACE(v.name);
    setScene({});
    h.frames(2);
    const std::uint64_t stamp = canvas().version();
    const auto before = pixels();
    h.frames(3);
    EXPECT_EQ(canvas().version(), stamp) << "a repeated frame is not painted again";
    EXPECT_EQ(pixels(), before);

    Scene changed = scene;
    v.change(changed, *picture);
    setScene(changed);
    h.frames();
    EXPECT_NE(canvas().version(), stamp);
    const auto shown = pixels();
    EXPECT_EQ(shown, paintedAfresh());
    // Back to the first scene: what was on the canvas two frames ago is no reason to skip this one.
    setScene({});
    picture->setPixel32(5, 5, 0xFF40C080);
    h.frames();
    EXPECT_EQ(pixels(), paintedAfresh());
  }

  // An empty text paints nothing, the same way every frame.
  Scene quiet;
  quiet.text = "";
  setScene(quiet);
  h.frames(2);
  const std::uint64_t stamp = canvas().version();
  h.frames(2);
  EXPECT_EQ(canvas().version(), stamp);
}

TEST_F(FramePaints, WhoeverUsesTheCanvasOrAPictureSeesThePaintsMadeInOrder) {
  auto* g = Gale::graphics.get();
  h.frames();
  g->setColor(255, 255, 255, 255);
  g->draw(image, 0, 0);
  // The picture changes after it was drawn and before the frame ends: the canvas keeps what it showed.
  picture->setPixel32(0, 0, BLUE);
  EXPECT_EQ(canvas().getPixel32(0, 0), 0xFF40C080u);
  EXPECT_EQ(canvas().getPixel32(3, 3), RED);

  g->rectangle("fill", 0, 0, 4, 4);
  canvas().fillRect({2, 2, 4, 4}, BLUE);  // straight into the canvas, between two paints
  g->setColor(255, 0, 0, 255);
  g->rectangle("fill", 3, 3, 4, 4);
  EXPECT_EQ(canvas().getPixel32(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(canvas().getPixel32(2, 2), BLUE);
  EXPECT_EQ(canvas().getPixel32(3, 3), RED);

  // Someone scribbles on the canvas between two like frames: the second is painted in full.
  h.frames(2);
  const auto clean = pixels();
  canvas().fillRect({0, 0, 800, 480}, BLUE);
  h.frames();
  EXPECT_EQ(pixels(), clean);
}

// One frame's calls, made once through paints kept pending to the end of the frame and once painting each
// paint at once: the canvas comes out the same, whatever the calls do to the canvas or to a picture a paint
// reads before the frame ends, and whatever Writer is open as a paint is called.
TEST(PaintsPending, LeaveThePixelsOfPaintingAtOnce) {
  using kit::display::BitmapData;
  using Picture = std::shared_ptr<BitmapData>;
  struct Frame {
    Picture canvas = std::make_shared<BitmapData>(8, 8, false, 0xFF000000);
    Picture picture = std::make_shared<BitmapData>(4, 4, true, GREEN);
    Picture sheet = std::make_shared<BitmapData>(4, 4, true, RED);
    kit::display::Graphics tiles;              // the whole sheet as one tile at (0, 0)
    std::function<void(const Picture&)> draw;  // the picture at (0, 0)
    std::function<void(const kit::display::Graphics&)> shape;
  };
  struct Case {
    const char* name;
    std::function<void(Frame&)> calls;
    std::uint32_t origin;  // the canvas's pixel (0, 0) as painting at once leaves it
  } cases[] = {
      {"a picture changed after it was drawn",
       [](Frame& f) {
         f.draw(f.picture);
         f.picture->fillRect(f.picture->rect(), BLUE);
       },
       GREEN},
      {"the canvas written between two paints",
       [](Frame& f) {
         f.shape(f.tiles);
         f.canvas->fillRect({0, 0, 2, 2}, BLUE);
         f.draw(f.picture);
       },
       GREEN},
      {"a tile sheet changed after its tiles were drawn",
       [](Frame& f) {
         f.shape(f.tiles);
         f.sheet->fillRect(f.sheet->rect(), GREEN);
       },
       RED},
      {"a paint into the canvas while a Writer is open on it, then a pixel written",
       [](Frame& f) {
         f.canvas->write([&](BitmapData::Writer& out) {
           f.draw(f.picture);
           const std::uint64_t before = f.canvas->version();
           out.pixels()[0] = WHITE;
           EXPECT_NE(f.canvas->version(), before) << "the version read after the write";
         });
       },
       WHITE},
      {"a paint from a picture while a Writer is open on it, then a pixel of it written",
       [](Frame& f) {
         f.picture->write([&](BitmapData::Writer& out) {
           f.draw(f.picture);
           out.pixels()[0] = 0xFF0000FF;
         });
       },
       GREEN},
      {"tiles from a sheet while a Writer is open on it, then a pixel of it written",
       [](Frame& f) {
         f.sheet->write([&](BitmapData::Writer& out) {
           f.shape(f.tiles);
           out.pixels()[0] = 0xFF0000FF;
         });
       },
       RED},
  };
  const auto frameFor = [] {
    Frame f;
    kit::display::Tilesheet sheet(f.sheet);
    sheet.addTileRect(f.sheet->rect());
    sheet.drawTiles(f.tiles, {0, 0, 0});
    return f;
  };
  const auto pixelsOf = [](const BitmapData& canvas) {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < canvas.height(); ++y)
      for (int x = 0; x < canvas.width(); ++x) out.push_back(canvas.getPixel32(x, y));
    return out;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Frame atOnce = frameFor();
    atOnce.draw = [&](const Picture& source) { atOnce.canvas->draw(*source); };
    atOnce.shape = [&](const kit::display::Graphics& layer) {
      kit::display::Sprite sprite;
      *sprite.graphics = layer;
      atOnce.canvas->draw(static_cast<const kit::display::DisplayObject&>(sprite));
    };
    c.calls(atOnce);
    ASSERT_EQ(atOnce.canvas->getPixel32(0, 0), c.origin);

    Frame pending = frameFor();
    gale2d::FramePaints paints;
    pending.draw = [&](const Picture& source) {
      paints.picture(pending.canvas, source, {}, {}, std::nullopt, std::nullopt);
    };
    pending.shape = [&](const kit::display::Graphics& layer) { paints.shape(pending.canvas, layer); };
    c.calls(pending);
    paints.endFrame();
    EXPECT_EQ(pending.canvas->getPixel32(0, 0), c.origin);
    EXPECT_EQ(pixelsOf(*pending.canvas), pixelsOf(*atOnce.canvas));
  }
}

TEST_F(FramePaints, TextKeepsTheFaceItsFontNameFoundWhenItWasPrinted) {
  // Another file of the same family, read after the text was printed, names the face only from then on.
  library->fontFiles["img/bold.ttf"] = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  setScene({});
  h.frames(2);
  const auto regular = pixels();
  Gale::draw = [this] {
    draw();
    Gale::graphics->newFont("img/bold.ttf", 14);
  };
  canvas().setPixel32(799, 479, BLUE);
  h.frames();
  EXPECT_EQ(pixels(), regular);
  EXPECT_NE(paintedAfresh(), regular) << "the next frame prints in the face read since";
  kit::text::Font::fromFile(testkit::kDejaVu);  // the family's usual face for whatever runs next
}

TEST_F(FramePaints, AFontFileReadBetweenFramesRepaintsTheFrameOnlyWhenItChangesTheTextsFace) {
  struct Case {
    const char* name;
    const char* file;
    bool repaints;
  } cases[] = {
      {"a face of another family", "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", false},
      {"another face of the printed family", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setScene({});
    h.frames(2);
    const std::uint64_t stamp = canvas().version();
    const auto before = pixels();
    ASSERT_NE(kit::text::Font::fromFile(c.file), nullptr);
    h.frames();
    EXPECT_EQ(canvas().version() != stamp, c.repaints);
    const auto shown = pixels();
    EXPECT_EQ(shown != before, c.repaints);
    EXPECT_EQ(shown, paintedAfresh());
  }
  kit::text::Font::fromFile(testkit::kDejaVu);  // the family's usual face for whatever runs next
}

TEST_F(FramePaints, PaintsWaitingWhenTheFrameworkIsResetReachTheCanvas) {
  h.frames();
  const auto kept = Gale::handler->canvas;  // the stage goes on showing it
  Gale::graphics->setColor(255, 0, 0, 255);
  Gale::graphics->rectangle("fill", 0, 0, 4, 4);
  Gale::reset();
  EXPECT_EQ(kept->getPixel32(1, 1), RED);
}

}  // namespace
