// Loading the duel's shared pictures and cutting card tiles.
#include "rooms/level/Tilesets.hpp"

#include "gale2d/utils/Image.hpp"
#include "gale2d/utils/Quad.hpp"
#include "utils/Graphics.hpp"

namespace rooms::level {

void Tilesets::load() {
  atack_tileset = utils::Graphics::newImage("img/atack_tileset.png");
  shadow_card = utils::Graphics::newImage("img/black_card.png");
  double_card = utils::Graphics::newImage("img/2x_card.png");
  final_box = utils::Graphics::newImage("img/win_box.png");
  not_so_final_box = utils::Graphics::newImage("img/win_but_not_so_win_box.png");
}

std::shared_ptr<gale2d::utils::Quad> Tilesets::getFrame(std::int32_t type, std::int32_t element) {
  // A sheet that failed to load has no bitmap; its size then counts as 0.
  const auto bitmap = atack_tileset ? atack_tileset->_bitmapData : nullptr;
  const double sw = bitmap ? bitmap->width() : 0;
  const double sh = bitmap ? bitmap->height() : 0;
  return std::make_shared<gale2d::utils::Quad>(35.0 * type + 1, 46.0 * element + 1, 34, 46, sw, sh);
}

}  // namespace rooms::level
