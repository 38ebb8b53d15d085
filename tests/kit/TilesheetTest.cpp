// Tile sheets: tile rectangles, and tile runs recorded into a vector layer and painted into a bitmap.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "kit/display/BitmapData.hpp"
#include "kit/display/Graphics.hpp"
#include "kit/display/Sprite.hpp"
#include "kit/display/Tilesheet.hpp"

using kit::display::BitmapData;
using kit::display::Sprite;
using kit::display::Tilesheet;

namespace {

constexpr std::uint32_t RED = 0xFFFF0000, GREEN = 0xFF00FF00, GREY = 0xFF808080, NONE = 0;

class Tiles : public ::testing::Test {
 protected:
  void SetUp() override {
    picture->fillRect({0, 0, 2, 2}, RED);
    picture->fillRect({2, 0, 2, 2}, GREEN);
    picture->fillRect({0, 2, 2, 2}, GREY);
    sheet.addTileRect({0, 0, 2, 2});            // 0: red
    sheet.addTileRect({2, 0, 2, 2});            // 1: green
    sheet.addTileRect({0, 2, 2, 2}, {{1, 1}});  // 2: grey, centred
  }
  // Paints the sprite's layer into a fresh 20 x 20 transparent bitmap.
  std::shared_ptr<BitmapData> paint() {
    auto out = std::make_shared<BitmapData>(20, 20, true, 0);
    out->draw(*sprite);
    return out;
  }

  std::shared_ptr<BitmapData> picture = std::make_shared<BitmapData>(4, 4, true, 0);
  Tilesheet sheet{picture};
  std::shared_ptr<Sprite> sprite = std::make_shared<Sprite>();
};

TEST_F(Tiles, RectanglesAreNumberedInTheOrderAdded) {
  EXPECT_EQ(sheet.addTileRect({1, 1, 1, 1}), 3);
  EXPECT_EQ(sheet.getTileRect(1).x, 2);
  EXPECT_EQ(sheet.getTileCenter(2).x, 1);
  EXPECT_EQ(sheet.getTileCenter(0).x, 0);
  EXPECT_EQ(sheet.getTileUVs(1).x, 0.5);
  EXPECT_EQ(sheet.getTileUVs(1).width, 0.5);
  EXPECT_TRUE(sheet.getTileRect(9).isEmpty());
  EXPECT_TRUE(sheet.getTileRect(-1).isEmpty());
}

TEST_F(Tiles, TheFlagsDecideTheNumbersPerTile) {
  struct {
    int flags;
    std::size_t stride;
  } cases[] = {{0, 3},
               {Tilesheet::TILE_TRANS_2x2, 7},
               {Tilesheet::TILE_RGB, 6},
               {Tilesheet::TILE_ALPHA, 4},
               {Tilesheet::TILE_TRANS_2x2 | Tilesheet::TILE_RGB | Tilesheet::TILE_ALPHA, 11}};
  for (const auto& c : cases) EXPECT_EQ(Tilesheet::stride(c.flags), c.stride) << c.flags;
}

TEST_F(Tiles, PlainTilesAndCentres) {
  sheet.drawTiles(*sprite->graphics, {1, 1, 0, 5, 1, 1, 10, 10, 2});
  auto out = paint();
  EXPECT_EQ(out->getPixel32(1, 1), RED);
  EXPECT_EQ(out->getPixel32(2, 2), RED);
  EXPECT_EQ(out->getPixel32(3, 3), NONE);
  EXPECT_EQ(out->getPixel32(5, 1), GREEN);
  EXPECT_EQ(out->getPixel32(9, 9), GREY);  // the centre (1, 1) lands on (10, 10)
  EXPECT_EQ(out->getPixel32(10, 10), GREY);
  EXPECT_EQ(out->getPixel32(11, 11), NONE);
}

TEST_F(Tiles, TheMatrixScalesAndTurnsEachTile) {
  const int flags = Tilesheet::TILE_TRANS_2x2;
  // Doubled, then a quarter turn that sends the tile's x axis up the screen.
  sheet.drawTiles(*sprite->graphics, {0, 0, 0, 2, 0, 0, 2, 10, 10, 1, 0, -2, 2, 0}, false, flags);
  auto out = paint();
  EXPECT_EQ(out->getPixel32(3, 3), RED);
  EXPECT_EQ(out->getPixel32(4, 4), NONE);
  EXPECT_EQ(out->getPixel32(10, 6), GREEN);
  EXPECT_EQ(out->getPixel32(13, 9), GREEN);
  EXPECT_EQ(out->getPixel32(13, 10), NONE);
}

TEST_F(Tiles, ColourMultipliersAndAlpha) {
  const int flags = Tilesheet::TILE_RGB | Tilesheet::TILE_ALPHA;
  sheet.drawTiles(*sprite->graphics,
                  {0, 0, 2, 2, -1, 0.5, 1,  //  grey: red doubled (held at full), green dropped, blue halved
                   5, 5, 0, 1, 1, 1, 0.5},
                  false, flags);
  auto out = paint();
  EXPECT_EQ(out->getPixel32(0, 0), 0xFFFF0040u);
  const std::uint32_t half = out->getPixel32(5, 5);
  EXPECT_NEAR(int(half >> 24), 128, 1);
  EXPECT_EQ(half & 0x00FFFFFF, 0xFF0000u);
}

TEST_F(Tiles, BadTilesAreSkippedAndTheRestStillDraws) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const int flags = Tilesheet::TILE_TRANS_2x2;
  sheet.drawTiles(*sprite->graphics,
                  {
                      0,   0, 7,   1, 0, 0, 1,  // no such tile
                      0,   0, -1,  1, 0, 0, 1,  // nor this
                      0,   0, nan, 1, 0, 0, 1,  // nor this
                      0,   0, 0,   0, 0, 0, 0,  // a flat matrix
                      nan, 0, 0,   1, 0, 0, 1,  // no position
                      8,   8, 1,   1, 0, 0, 1,  // fine
                      0,   0,                   // an incomplete tile
                  },
                  false, flags);
  auto out = paint();
  EXPECT_EQ(out->getPixel32(8, 8), GREEN);
  EXPECT_EQ(out->getPixel32(0, 0), NONE);
}

TEST_F(Tiles, TheRunKeepsItsOwnCopyAndCountLimitsIt) {
  std::vector<double> data{0, 0, 0, 4, 0, 1};
  sheet.drawTiles(*sprite->graphics, data, false, 0, 1);
  data[0] = 10;
  auto out = paint();
  EXPECT_EQ(out->getPixel32(0, 0), RED);
  EXPECT_EQ(out->getPixel32(10, 0), NONE);
  EXPECT_EQ(out->getPixel32(4, 0), NONE);
}

TEST_F(Tiles, RunsStackOnTheLayersOtherCommands) {
  sprite->graphics->beginFill(0x0000FF);
  sprite->graphics->drawRect(0, 0, 20, 20);
  sprite->graphics->endFill();
  sheet.drawTiles(*sprite->graphics, {4, 4, 1});
  auto out = paint();
  EXPECT_EQ(out->getPixel32(4, 4), GREEN);
  EXPECT_EQ(out->getPixel32(0, 0), 0xFF0000FFu);
  sprite->graphics->clear();
  EXPECT_TRUE(sprite->graphics->empty());
}

// A copy of a layer stands for what it painted only while nothing it reads can have changed; the
// pixels under its tiles are not in the layer, so no layer with tiles passes for another.
TEST_F(Tiles, ALayerWithTilesNeverPaintsLikeACopyOfIt) {
  kit::display::Graphics& layer = *sprite->graphics;
  layer.beginFill(0x0000FF);
  layer.drawRect(0, 0, 20, 20);
  layer.endFill();
  kit::display::Graphics copy = layer;
  EXPECT_TRUE(copy.paintsLike(layer));
  sheet.drawTiles(layer, {4, 4, 1});
  copy = layer;
  picture->fillRect({2, 0, 2, 2}, RED);  // the copy's tile paints red now, not green as it did
  EXPECT_FALSE(copy.paintsLike(layer));
}

}  // namespace
