// Tile numbers per quad object.
#include "gale2d/utils/TilesheetExt.hpp"

namespace gale2d::utils {

TilesheetExt::TilesheetExt(std::shared_ptr<kit::display::BitmapData> bitmap)
    : kit::display::Tilesheet(std::move(bitmap)), tileIDs(std::make_shared<TileIDs>()) {}

void TilesheetExt::destroy() { tileIDs = nullptr; }

std::int32_t TilesheetExt::addTileRectID(const std::shared_ptr<Quad>& quad) {
  // A table dropped by destroy is remade empty, so quads used before get new numbers.
  if (!tileIDs) tileIDs = std::make_shared<TileIDs>();
  if (auto known = tileIDs->find(quad); known != tileIDs->end()) return known->second;
  // Numbers count the tiles added here: quads A, B, then A again get 0, 1, 0; a null quad gets a
  // default rectangle.
  const std::int32_t id = _numTiles;
  tileIDs->emplace(quad, id);
  kit::geom::Rectangle rect;
  if (quad) rect = {quad->_x, quad->_y, double(quad->_width), double(quad->_height)};
  addTileRect(rect);
  ++_numTiles;
  return id;
}

}  // namespace gale2d::utils
