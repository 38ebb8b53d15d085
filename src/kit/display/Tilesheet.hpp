// A tile sheet: numbered rectangles of one bitmap, drawn many at a time into a vector layer.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "kit/display/BitmapData.hpp"
#include "kit/display/CairoHandles.hpp"
#include "kit/geom/Point.hpp"
#include "kit/geom/Rectangle.hpp"

namespace kit::display {

class Graphics;

// One drawTiles call as a vector layer keeps it: the sheet's bitmap and tiles with a copy of the data,
// so the caller may change its list afterwards.
class TileRun {
 public:
  struct Tile {
    geom::Rectangle rect;
    geom::Point center;
  };

  std::shared_ptr<BitmapData> bitmap;
  std::shared_ptr<const std::vector<Tile>> tiles;
  std::vector<double> data;
  int flags = 0;
  bool smooth = false;
  std::size_t count = 0;

  // Paints every tile into `cr` in its current user space.
  void render(cairo_t* cr) const;
};

class Tilesheet {
 public:
  // Per tile the data holds x, y and the tile number, then, by flag: the 2x2 matrix a, b, c, d (a tile
  // point (u, v) lands at (x + a u + c v, y + b u + d v)), red, green and blue multipliers, an alpha
  // multiplier. Other flag bits are ignored.
  static constexpr int TILE_RGB = 4;
  static constexpr int TILE_ALPHA = 8;
  static constexpr int TILE_TRANS_2x2 = 16;

  explicit Tilesheet(std::shared_ptr<BitmapData> image);
  virtual ~Tilesheet() = default;

  // Tiles are numbered from 0 in the order they are added. The centre is the tile point placed at the
  // tile's (x, y); without one it is the tile's top-left corner.
  virtual std::int32_t addTileRect(const geom::Rectangle& rectangle,
                                   std::optional<geom::Point> centerPoint = std::nullopt);
  // Records the tiles into `graphics`, on top of what it holds. `count` limits the number of tiles
  // (-1: as many as the data holds whole). Unknown tile numbers and degenerate tiles draw nothing.
  virtual void drawTiles(Graphics& graphics, const std::vector<double>& tileData, bool smooth = false,
                         int flags = 0, int count = -1);
  // Answers for an unknown number: a zero point or an empty rectangle.
  virtual geom::Point getTileCenter(std::int32_t index) const;
  virtual geom::Rectangle getTileRect(std::int32_t index) const;
  // The tile's rectangle in fractions of the bitmap's size.
  virtual geom::Rectangle getTileUVs(std::int32_t index) const;

  const std::shared_ptr<BitmapData>& bitmapData() const { return image_; }
  // How many numbers one tile takes under `flags`.
  static std::size_t stride(int flags);

 private:
  const TileRun::Tile* tile(std::int32_t index) const;

  std::shared_ptr<BitmapData> image_;
  // Only ever appended to, so runs recorded earlier can keep reading it.
  std::shared_ptr<std::vector<TileRun::Tile>> tiles_ = std::make_shared<std::vector<TileRun::Tile>>();
};

}  // namespace kit::display
