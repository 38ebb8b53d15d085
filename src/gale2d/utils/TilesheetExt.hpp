// A tile sheet over one image's bitmap that gives each quad object one tile number.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "gale2d/utils/Quad.hpp"
#include "kit/display/Tilesheet.hpp"

namespace gale2d::utils {

class TilesheetExt : public kit::display::Tilesheet {
 public:
  using TileIDs = std::unordered_map<std::shared_ptr<Quad>, std::int32_t>;

  explicit TilesheetExt(std::shared_ptr<kit::display::BitmapData> bitmap);

  // Forgets the quads' numbers; a later addTileRectID starts a new table (the tiles themselves stay).
  virtual void destroy();
  // The quad's tile number, adding its rectangle (as it is now) the first time this quad object is used.
  virtual std::int32_t addTileRectID(const std::shared_ptr<Quad>& quad);

  // Keyed by the quad object itself, never by its rectangle: equal rectangles get their own numbers.
  std::shared_ptr<TileIDs> tileIDs;
  std::int32_t _numTiles = 0;
};

}  // namespace gale2d::utils
