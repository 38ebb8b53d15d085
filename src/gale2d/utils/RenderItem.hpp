// One run of a sprite batch: sprites of one colour class and one tile sheet, drawn with one call.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gale2d/utils/TilesheetExt.hpp"

namespace gale2d::utils {

class RenderItem {
 public:
  // Numbers per sprite: x, y, tile, the 2x2 matrix, then red, green, blue and alpha where the run has them.
  static constexpr std::int32_t NUM_ELEMENTS_RGB_ALPHA = 11;
  static constexpr std::int32_t NUM_ELEMENTS_RGB = 10;
  static constexpr std::int32_t NUM_ELEMENTS_ALPHA = 8;
  static constexpr std::int32_t NUM_ELEMENTS_NO_RGB_ALPHA = 7;

  virtual ~RenderItem() = default;

  // Empties the run for reuse; its class, sheet and numbers per sprite stay.
  virtual void clear() {
    renderList.clear();
    numQuads = 0;
  }

  std::shared_ptr<TilesheetExt> tilesheet;
  bool isColored = false;
  bool isAlpha = false;
  std::vector<double> renderList;
  std::int32_t numQuads = 0;
  std::int32_t numElementsPerQuad = 0;
};

}  // namespace gale2d::utils
