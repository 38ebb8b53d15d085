// Sprite batches: the tile data per sprite, runs per colour class, the shared pool, and tiles on screen.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "gale2d/Gale.hpp"
#include "gale2d/utils/GaleGraphics.hpp"
#include "gale2d/utils/Image.hpp"
#include "gale2d/utils/Quad.hpp"
#include "gale2d/utils/SpriteBatch.hpp"
#include "gale2d/utils/TilesheetCache.hpp"
#include "support/Harness.hpp"

using gale2d::Gale;
using gale2d::utils::Image;
using gale2d::utils::Quad;
using gale2d::utils::RenderItem;
using gale2d::utils::SpriteBatch;
using gale2d::utils::TilesheetCache;
using gale2d::utils::TilesheetExt;
using List = std::vector<double>;

namespace {

// Colours are 32-bit values with alpha in the top byte, so each of these is fully opaque.
constexpr std::uint32_t RED = 0xFFFF0000, GREEN = 0xFF00FF00, BLUE = 0xFF0000FF, WHITE = 0xFFFFFFFF;
// Screen probes read BLACK wherever nothing was drawn.
constexpr std::uint32_t BLACK = 0xFF000000;

// A 4 x 4 picture of four 2 x 2 squares: red, green on top; blue, white below.
std::shared_ptr<Image> squares() {
  // Four fills cover all 16 pixels, so no pixel keeps the initial 0.
  auto image = std::make_shared<Image>();
  image->_bitmapData = std::make_shared<kit::display::BitmapData>(4, 4, true, 0);
  image->_bitmapData->fillRect({0, 0, 2, 2}, RED);
  image->_bitmapData->fillRect({2, 0, 2, 2}, GREEN);
  image->_bitmapData->fillRect({0, 2, 2, 2}, BLUE);
  image->_bitmapData->fillRect({2, 2, 2, 2}, WHITE);
  return image;
}

// A sheet that remembers what each drawTiles call was given.
class RecordingSheet : public TilesheetExt {
 public:
  using TilesheetExt::TilesheetExt;
  // Each call's flags, data and smoothing are copied before the real drawing runs, so a test can
  // check both the numbers and the pixels.
  void drawTiles(kit::display::Graphics& graphics, const std::vector<double>& data, bool smooth, int flags,
                 int count) override {
    calls.push_back({flags, data, smooth});
    TilesheetExt::drawTiles(graphics, data, smooth, flags, count);
  }
  struct Call {
    int flags;
    List data;
    bool smooth;
  };
  std::vector<Call> calls;
};

// SetUp boots Gale, builds the squares picture and puts a recording sheet into TilesheetCache for
// that image. Every batch made from this image then draws through the recording sheet.
class SpriteBatches : public ::testing::Test {
 protected:
  void SetUp() override {
    h.boot([] { Gale::init(); });
    image = squares();
    auto recording = std::make_shared<RecordingSheet>(image->_bitmapData);
    // The cache holds the shared pointer, and the fixture keeps only a raw pointer to the sheet,
    // valid while the cache entry lives.
    TilesheetCache::cache[image] = recording;
    sheet = recording.get();
  }
  // This returns run i's flat list of numbers; at throws if no such run exists.
  static const List& run(const SpriteBatch& b, std::size_t i) { return b._renderItems.at(i)->renderList; }

  testkit::Harness h;
  std::shared_ptr<Image> image;
  RecordingSheet* sheet = nullptr;
};

// A new batch has room for 1000 sprites, uses "dynamic", is opaque white, and has an image quad
// spanning the whole 4 x 4 picture. Drawing it while empty makes no drawTiles call and leaves the
// graphics list empty.
TEST_F(SpriteBatches, ANewBatchIsEmptyWhiteAndOpaque) {
  auto batch = Gale::graphics->newSpriteBatch(image);
  EXPECT_EQ(batch->getCount(), 0);
  EXPECT_EQ(batch->getBufferSize(), 1000);
  EXPECT_EQ(batch->_usageHint, "dynamic");
  const auto c = batch->getColor();
  EXPECT_EQ(std::vector<int>({c.r, c.g, c.b, c.a}), std::vector<int>({255, 255, 255, 255}));
  EXPECT_FALSE(batch->isColored());
  EXPECT_FALSE(batch->isAlpha());
  EXPECT_EQ(batch->getImage(), image);
  EXPECT_EQ(batch->getTilesheet().get(), sheet);
  EXPECT_EQ(batch->type(), "gale2d.utils.SpriteBatch");
  EXPECT_EQ(batch->_imageQuad->_width, 4);
  EXPECT_EQ(batch->_imageQuad->_height, 4);
  batch->draw();
  EXPECT_TRUE(sheet->calls.empty());
  EXPECT_TRUE(Gale::graphics->gr->empty());

  auto small = Gale::graphics->newSpriteBatch(image, 5, "static");
  EXPECT_EQ(small->getBufferSize(), 5);
  EXPECT_EQ(small->_usageHint, "static");
}

// Each sprite is seven numbers: x, y, tile id and a 2 x 2 matrix. The origin shifts the position
// by the scaled origin, so ox 1 and oy 2 at scales 2 and 3 give 10 - 2 = 8 and 20 - 6 = 14. A
// quarter turn gives the matrix 0, -1, 1, 0.
TEST_F(SpriteBatches, EachSpriteIsSevenNumbersWithItsMatrix) {
  struct {
    const char* name;
    double r, sx, sy, ox, oy;
    List expected;
  } cases[] = {
      {"plain", 0, 1, 1, 0, 0, {10, 20, 0, 1, 0, 0, 1}},
      {"scaled", 0, 2, 3, 0, 0, {10, 20, 0, 2, 0, 0, 3}},
      {"origin, scaled", 0, 2, 3, 1, 2, {8, 14, 0, 2, 0, 0, 3}},
      {"quarter turn", std::numbers::pi / 2, 1, 1, 0, 0, {10, 20, 0, 0, -1, 1, 0}},
  };
  for (const auto& c : cases) {
    // An image that no sheet has tiles for gives tile 0 to its whole-image sprite.
    SpriteBatch batch(squares());  // an image no other batch uses: its first tile is 0
    batch.add(10, 20, c.r, c.sx, c.sy, c.ox, c.oy);
    ASSERT_EQ(batch._renderItems.size(), 1u) << c.name;
    EXPECT_EQ(batch._renderItems[0]->numElementsPerQuad, 7) << c.name;
    const List& got = run(batch, 0);
    ASSERT_EQ(got.size(), 7u) << c.name;
    for (std::size_t i = 0; i < 7; ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-12) << c.name << " #" << i;
    EXPECT_EQ(batch.getCount(), 1);
  }
}

// The origin is a point in the tile. Here it must land exactly on (x, y) at an angle and scales
// that mix every matrix entry.
TEST_F(SpriteBatches, TheOriginLandsOnThePositionAtAnyAngle) {
  SpriteBatch batch(image);
  const double x = 50, y = 40, ox = 3, oy = 1;
  batch.add(x, y, 0.7, 2, 1.5, ox, oy);
  const List& d = run(batch, 0);
  // A tile point (u, v) lands at (X + a u + c v, Y + b u + d v).
  EXPECT_NEAR(d[0] + d[3] * ox + d[5] * oy, x, 1e-9);
  EXPECT_NEAR(d[1] + d[4] * ox + d[6] * oy, y, 1e-9);
}

// The colour class decides what follows the seven numbers. A tint adds r, g and b as fractions,
// alpha alone adds a, and both add all four. drawTiles gets flags 16, plus 4 for a tint and 8 for
// alpha.
TEST_F(SpriteBatches, ColourClassesSetTheNumbersPerSpriteAndTheFlags) {
  struct {
    double r, g, b, a;
    std::size_t perSprite;
    int flags;
    List colour;
  } cases[] = {
      {255, 255, 255, 255, 7, 16, {}},
      {255, 0, 0, 255, 10, 20, {1, 0, 0}},
      {255, 255, 255, 128, 8, 24, {128 / 255.0}},
      {255, 0, 0, 128, 11, 28, {1, 0, 0, 128 / 255.0}},
  };
  for (const auto& c : cases) {
    sheet->calls.clear();
    SpriteBatch batch(image);
    batch.setColor(c.r, c.g, c.b, c.a);
    batch.add(1, 2);
    batch.add(3, 4);
    ASSERT_EQ(batch._renderItems.size(), 1u);
    EXPECT_EQ(std::size_t(batch._renderItems[0]->numElementsPerQuad), c.perSprite);
    const List& got = run(batch, 0);
    ASSERT_EQ(got.size(), 2 * c.perSprite);
    // These are the entries between the first sprite's seven numbers and the next sprite; in the
    // white case the range is empty.
    EXPECT_EQ(List(got.begin() + 7, got.begin() + std::ptrdiff_t(c.perSprite)), c.colour);
    // draw ignores its arguments, passing the run's list unchanged with smoothing off.
    batch.draw(100, 100, 1);  // the arguments change nothing
    ASSERT_EQ(sheet->calls.size(), 1u);
    EXPECT_EQ(sheet->calls[0].flags, c.flags);
    EXPECT_EQ(sheet->calls[0].data, got);
    EXPECT_FALSE(sheet->calls[0].smooth);
  }
}

// setColor keeps each value divided by 255, without clamping. getColor multiplies back and rounds,
// so 127.5 reads 128, and the omitted alpha is 255.
TEST_F(SpriteBatches, ColourIsKeptUnclampedAndReadBackRounded) {
  SpriteBatch batch(image);
  batch.setColor(300, -10, 127.5);
  const auto c = batch.getColor();
  EXPECT_EQ(std::vector<int>({c.r, c.g, c.b, c.a}), std::vector<int>({300, -10, 128, 255}));
  EXPECT_DOUBLE_EQ(batch._color.r, 300 / 255.0);
  EXPECT_TRUE(batch.isColored());
  EXPECT_FALSE(batch.isAlpha());
}

// Alternating white and red gives each of the four sprites its own run. A sprite of the same class
// and image as the last run joins that run.
TEST_F(SpriteBatches, EveryChangeOfClassOrImageStartsARun) {
  SpriteBatch batch(image);
  for (int i = 0; i < 4; ++i) {
    if (i % 2) {
      batch.setColor(255, 0, 0);
    } else {
      batch.setColor(255, 255, 255);
    }
    batch.add(i, 0);
  }
  EXPECT_EQ(batch._renderItems.size(), 4u);
  EXPECT_EQ(batch.numQuads(), 4);
  batch.add(9, 9);  // same class as the last: joins its run
  EXPECT_EQ(batch._renderItems.size(), 4u);

  auto other = squares();
  // setImage changes the sheet only for later runs; earlier runs keep the recording sheet.
  batch.setImage(other);
  EXPECT_EQ(batch.getImage(), other);
  batch.add(0, 0);
  ASSERT_EQ(batch._renderItems.size(), 5u);
  EXPECT_EQ(batch._renderItems[4]->tilesheet, TilesheetCache::get(other));
  EXPECT_EQ(batch._renderItems[0]->tilesheet.get(), sheet);
  EXPECT_EQ(batch.getTilesheet(), TilesheetCache::get(other));
}

// With room for two sprites, the third add is dropped, leaving one run of 14 numbers.
TEST_F(SpriteBatches, AFullBatchDropsFurtherSprites) {
  SpriteBatch batch(image, 2);
  for (int i = 0; i < 3; ++i) batch.add(i, i);
  EXPECT_EQ(batch.getCount(), 2);
  EXPECT_EQ(run(batch, 0).size(), 14u);
}

// Tile ids belong to Quad objects, not rectangles: the whole image is 0, red is 1 both times, and
// an equal but distinct quad gets 2. Each sprite's id sits third among its seven numbers, hence
// indices 2, 9, 16 and 23.
TEST_F(SpriteBatches, TileNumbersBelongToQuadObjects) {
  SpriteBatch batch(image);
  auto red = std::make_shared<Quad>(0, 0, 2, 2);
  auto same = std::make_shared<Quad>(0, 0, 2, 2);
  batch.add(0, 0);  // the whole image
  batch.add(0, 0, 0, 1, 1, 0, 0, 0, 0, red);
  batch.add(0, 0, 0, 1, 1, 0, 0, 0, 0, red);
  batch.add(0, 0, 0, 1, 1, 0, 0, 0, 0, same);
  const List& d = run(batch, 0);
  EXPECT_EQ((List{d[2], d[9], d[16], d[23]}), (List{0, 1, 1, 2}));
  EXPECT_EQ(sheet->_numTiles, 3);
  EXPECT_EQ(sheet->getTileRect(0).width, 4);
  // Red keeps id 1 and its first rectangle after its viewport changes, so the tile count stays 3.
  red->setViewport(2, 2, 2, 2);  // a tile keeps the rectangle its quad had at first use
  batch.add(0, 0, 0, 1, 1, 0, 0, 0, 0, red);
  EXPECT_EQ(sheet->getTileRect(1).x, 0);
  EXPECT_EQ(sheet->_numTiles, 3);

  // destroy drops the id table but not the count, so the next quad asked for gets id 3.
  sheet->destroy();
  EXPECT_EQ(sheet->tileIDs, nullptr);
  EXPECT_EQ(sheet->addTileRectID(red), 3);  // a fresh table, numbering on
}

// set leaves every run unchanged when given an index equal to the count or a negative one. Indexes
// start at 0 across all runs.
TEST_F(SpriteBatches, SetReplacesOneSpriteAndKeepsItsRunsClass) {
  SpriteBatch batch(image);
  batch.add(1, 1);
  batch.add(2, 2);
  batch.setColor(0, 0, 255);
  batch.add(3, 3);
  const List white = run(batch, 0), blue = run(batch, 1);

  batch.set(3, 50, 50);
  batch.set(-1, 50, 50);
  EXPECT_EQ(run(batch, 0), white);
  EXPECT_EQ(run(batch, 1), blue);

  batch.setColor(255, 0, 0);
  batch.set(1, 40, 30, 0, 2, 2);
  // Sprite 1 lies in the white run, so it keeps seven numbers even though the current colour is
  // red.
  EXPECT_EQ(run(batch, 0), (List{1, 1, 0, 1, 0, 0, 1, 40, 30, 0, 2, 0, 0, 2}));  // still white
  batch.set(2, 7, 8);
  EXPECT_EQ(run(batch, 1), (List{7, 8, 0, 1, 0, 0, 1, 1, 0, 0}));  // its room takes the current colour
  EXPECT_EQ(batch.getCount(), 3);
}

// clear pushes each run onto the static pool, last run first, so the first run ends up on top. The
// next add pops it back with its list emptied.
TEST_F(SpriteBatches, ClearReturnsRunsToTheSharedPool) {
  SpriteBatch batch(image);
  batch.add(0, 0);
  batch.setColor(255, 0, 0);
  batch.add(1, 1);
  const auto first = batch._renderItems[0];
  batch.clear();
  EXPECT_EQ(batch.getCount(), 0);
  EXPECT_TRUE(batch._renderItems.empty());
  EXPECT_EQ(batch._currentRenderItem, nullptr);
  ASSERT_EQ(SpriteBatch::RenderItemPool.size(), 2u);
  EXPECT_EQ(SpriteBatch::RenderItemPool.back(), first);  // taken off last first, so the first is on top
  EXPECT_TRUE(first->renderList.empty());

  batch.setColor(255, 255, 255);
  batch.add(5, 6);
  // The first add after the clear takes the run from the top of the pool.
  EXPECT_EQ(batch._renderItems[0], first);
  EXPECT_EQ(batch.getCount(), 1);
  batch.draw();
  ASSERT_EQ(sheet->calls.size(), 1u);
  EXPECT_EQ(sheet->calls[0].data, (List{5, 6, 0, 1, 0, 0, 1}));

  // The next run in the pool was red. Taken by another batch, it is reset to the white layout of
  // seven numbers.
  SpriteBatch other(image);  // the pool is shared by every batch
  other.add(0, 0);
  EXPECT_TRUE(SpriteBatch::RenderItemPool.empty());
  EXPECT_EQ(other._renderItems[0]->numElementsPerQuad, 7);
}

// Shrinking keeps sprites in order. With three white sprites and two red, a size of 2 cuts the
// white run to two sprites, returns the emptied red run to the pool and makes the white run
// current again.
TEST_F(SpriteBatches, ShrinkingTheBufferKeepsTheFirstSprites) {
  SpriteBatch batch(image);
  for (int i = 0; i < 3; ++i) batch.add(i, 0);
  batch.setColor(255, 0, 0);
  batch.add(3, 0);
  batch.add(4, 0);
  const auto second = batch._renderItems[1];

  batch.setBufferSize(2);
  EXPECT_EQ(batch.getCount(), 2);
  EXPECT_EQ(batch.numQuads(), 2);
  ASSERT_EQ(batch._renderItems.size(), 1u);
  EXPECT_EQ(run(batch, 0).size(), 14u);
  EXPECT_EQ(SpriteBatch::RenderItemPool, std::vector{second});
  EXPECT_EQ(batch._currentRenderItem, batch._renderItems[0]);

  // Growing keeps the sprites already there, and a white add then joins the current first run,
  // giving it three.
  batch.setBufferSize(10);
  EXPECT_EQ(batch.getBufferSize(), 10);
  EXPECT_EQ(batch.getCount(), 2);
  batch.setColor(255, 255, 255);
  batch.add(9, 9);
  EXPECT_EQ(batch._renderItems.size(), 1u);
  EXPECT_EQ(batch._renderItems[0]->numQuads, 3);

  // At size 0 every sprite goes, but the first run remains as the current run. A negative size is
  // stored as 0, and add then drops every sprite.
  batch.setBufferSize(0);  // the first run stays, empty, as the current run
  EXPECT_EQ(batch.getCount(), 0);
  ASSERT_EQ(batch._renderItems.size(), 1u);
  EXPECT_TRUE(run(batch, 0).empty());
  batch.setBufferSize(-3);
  EXPECT_EQ(batch.getBufferSize(), 0);
  batch.add(1, 1);
  EXPECT_EQ(batch.getCount(), 0);
}

// Without bitmap data, add still counts the sprite, but the frame shows nothing at its spot.
TEST_F(SpriteBatches, AnImageWithoutAPictureDrawsNothing) {
  auto empty = std::make_shared<Image>();
  SpriteBatch batch(empty);
  batch.add(10, 10);
  EXPECT_EQ(batch.getCount(), 1);
  Gale::draw = [&] { batch.draw(); };
  h.frames(1);
  EXPECT_EQ(h.screenPixel(10, 10), BLACK);
}

// On screen: tiles are drawn into the graphics module's live layer, above the canvas.
class SpriteBatchPixels : public SpriteBatches {};

// Probes sit on the first and last pixels inside each tile and just past its edges. At scale 3 the
// whole-picture sprite shows each 2 x 2 square as 6 x 6, and the blue tint on the white tile gives
// blue.
TEST_F(SpriteBatchPixels, TilesLandWhereTheirDataSays) {
  auto batch = Gale::graphics->newSpriteBatch(image);
  auto red = std::make_shared<Quad>(0, 0, 2, 2);
  auto green = std::make_shared<Quad>(2, 0, 2, 2);
  auto white = std::make_shared<Quad>(2, 2, 2, 2);
  batch->add(100, 50, 0, 4, 4, 0, 0, 0, 0, red);                        // 8 x 8 at (100, 50)
  batch->add(200, 100, std::numbers::pi / 2, 4, 4, 0, 0, 0, 0, green);  // turned: x 200..208, y 92..100
  batch->add(300, 60, 0, 3, 3);                                         // the whole picture, 12 x 12
  batch->setColor(0, 0, 255);
  batch->add(400, 60, 0, 2, 2, 0, 0, 0, 0, white);  // white tinted blue
  Gale::draw = [&] { Gale::graphics->draw(batch); };
  h.frames(1);

  struct {
    int x, y;
    std::uint32_t colour;
  } probes[] = {
      {100, 50, RED},   {107, 57, RED},   {108, 57, BLACK},  {99, 50, BLACK},  {104, 58, BLACK},
      {200, 92, GREEN}, {207, 99, GREEN}, {204, 100, BLACK}, {208, 96, BLACK}, {204, 91, BLACK},
      {300, 60, RED},   {306, 60, GREEN}, {300, 66, BLUE},   {311, 71, WHITE}, {312, 71, BLACK},
      {400, 60, BLUE},  {403, 63, BLUE},  {404, 63, BLACK},
  };
  for (const auto& p : probes) EXPECT_EQ(h.screenPixel(p.x, p.y), p.colour) << p.x << "," << p.y;
  // canvasPixel reads the canvas alone, which stays black because the tiles go into the layer
  // above it.
  EXPECT_EQ(h.canvasPixel(100, 50), BLACK);  // shown above the canvas, not painted into it
}

// White at alpha 51 over the black screen gives about 51 in the red and blue bytes, allowing 1 for
// rounding.
TEST_F(SpriteBatchPixels, AlphaBlendsOverTheCanvas) {
  auto batch = Gale::graphics->newSpriteBatch(image);
  batch->setColor(255, 255, 255, 51);
  batch->add(10, 10, 0, 4, 4, 0, 0, 0, 0, std::make_shared<Quad>(2, 2, 2, 2));
  Gale::draw = [&] { Gale::graphics->draw(batch); };
  h.frames(1);
  const std::uint32_t p = h.screenPixel(12, 12);
  EXPECT_NEAR(int((p >> 16) & 255), 51, 1);
  EXPECT_NEAR(int(p & 255), 51, 1);
}

// Frame 1 fills a blue rectangle and then draws the batch. Frame 2 draws the batch and then a
// rectangle, still blue from frame 1, which clears the layer so the tiles vanish. Frame 3 draws
// nothing.
TEST_F(SpriteBatchPixels, TheTilesStayUntilTheLayerIsNextCleared) {
  auto batch = Gale::graphics->newSpriteBatch(image);
  batch->add(100, 100, 0, 4, 4, 0, 0, 0, 0, std::make_shared<Quad>(2, 0, 2, 2));
  int frame = 0;
  Gale::draw = [&] {
    ++frame;
    if (frame == 1) {
      Gale::graphics->setColor(0, 0, 255);
      Gale::graphics->rectangle("fill", 90, 90, 40, 40);  // painted into the canvas first...
      Gale::graphics->draw(batch);                        // ...so the batch shows above it
    } else if (frame == 2) {
      Gale::graphics->draw(batch);
      Gale::graphics->rectangle("fill", 0, 0, 10, 10);  // a later shape clears the layer
    }
  };
  h.frames(1);
  EXPECT_EQ(h.screenPixel(104, 104), GREEN);
  EXPECT_EQ(h.screenPixel(125, 125), BLUE);
  h.frames(1);
  EXPECT_EQ(h.screenPixel(104, 104), BLACK);
  EXPECT_EQ(h.screenPixel(5, 5), BLUE);
  h.frames(1);  // a frame that draws no batch starts from a cleared layer
  EXPECT_EQ(h.screenPixel(104, 104), BLACK);
}

// The frames draw the same runs while the sheet's picture is painted between them: each frame shows the
// picture as it stands, however it was painted, plain or tinted.
TEST_F(SpriteBatchPixels, ASheetPaintedBetweenFramesShowsItsNewPixels) {
  // The same green tile is drawn twice, once plain and once with a tint of 255, 0, 255. The tint
  // zeroes green, so the tinted copy shows black over green and blue over blue.
  auto batch = Gale::graphics->newSpriteBatch(image);
  const auto green = std::make_shared<Quad>(2, 0, 2, 2);
  batch->add(100, 100, 0, 4, 4, 0, 0, 0, 0, green);
  batch->setColor(255, 0, 255);  // keeps blue, takes green away
  batch->add(200, 100, 0, 4, 4, 0, 0, 0, 0, green);
  ASSERT_EQ(batch->_renderItems.size(), 2u);
  Gale::draw = [&] { Gale::graphics->draw(batch); };
  kit::display::BitmapData& picture = *image->_bitmapData;
  struct {
    const char* name;
    std::function<void()> paint;  // the green square turned blue
  } cases[] = {
      {"by its own operation",
       [&] {
         picture.fillRect({2, 0, 2, 2}, BLUE);
       }},
      {"through a Writer, pixel by pixel",
       [&] {
         // The Writer gives direct access to the pixel rows, addressed as row times stride plus
         // column, and changes made through it must also reach the next frame.
         picture.write([](kit::display::BitmapData::Writer& out) {
           for (int y = 0; y < 2; ++y)
             for (int x = 2; x < 4; ++x) out.pixels()[y * out.stride() + x] = BLUE;
         });
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts by painting the square green again and running two frames, so the screen
    // shows green before this case's paint.
    picture.fillRect({2, 0, 2, 2}, GREEN);
    h.frames(2);
    EXPECT_EQ(h.screenPixel(104, 104), GREEN);
    EXPECT_EQ(h.screenPixel(204, 104), BLACK);
    c.paint();
    h.frames(1);
    EXPECT_EQ(h.screenPixel(104, 104), BLUE);
    // The tinted run, black while the square is green, turns blue once its source pixels change.
    EXPECT_EQ(h.screenPixel(204, 104), BLUE);
  }
}

}  // namespace
