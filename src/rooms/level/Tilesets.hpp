// The five pictures every duel shares, and the tile grid of the card sheet.
#pragma once

#include <cstdint>
#include <memory>

namespace gale2d::utils {
class Image;
class Quad;
}  // namespace gale2d::utils

namespace rooms::level {

class Tilesets {
 public:
  Tilesets() = delete;

  inline static std::shared_ptr<gale2d::utils::Image> atack_tileset;
  inline static std::shared_ptr<gale2d::utils::Image> shadow_card;
  inline static std::shared_ptr<gale2d::utils::Image> double_card;
  inline static std::shared_ptr<gale2d::utils::Image> final_box;
  inline static std::shared_ptr<gale2d::utils::Image> not_so_final_box;
  // Drops the pictures until the next `load`.
  static void reset() {
    atack_tileset = {};
    shadow_card = {};
    double_card = {};
    final_box = {};
    not_so_final_box = {};
  }

  static void load();
  // The tile of a card type (column) and element (row) on the card sheet; no bounds are set.
  static std::shared_ptr<gale2d::utils::Quad> getFrame(std::int32_t type, std::int32_t element);
  static std::shared_ptr<gale2d::utils::Image> getTileset() { return atack_tileset; }
  static std::shared_ptr<gale2d::utils::Image> getShadow() { return shadow_card; }
  static std::shared_ptr<gale2d::utils::Image> getDouble() { return double_card; }
  static std::shared_ptr<gale2d::utils::Image> getFinal() { return final_box; }
  static std::shared_ptr<gale2d::utils::Image> getLose() { return not_so_final_box; }
};

}  // namespace rooms::level
