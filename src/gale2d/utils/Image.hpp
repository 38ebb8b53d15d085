// A picture from the asset registry, drawn by the graphics module.
#pragma once

#include <memory>

#include "gale2d/utils/Drawable.hpp"
#include "kit/display/BitmapData.hpp"

namespace gale2d::utils {

class Image : public Drawable {
 public:
  std::string type() const override { return "gale2d.utils.Image"; }

  std::shared_ptr<kit::display::BitmapData> _bitmapData;
};

}  // namespace gale2d::utils
