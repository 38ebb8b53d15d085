// A picture from the asset registry, drawn by the graphics module, whole or one quad at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "gale2d/utils/Dimensions.hpp"
#include "gale2d/utils/Drawable.hpp"
#include "kit/display/BitmapData.hpp"

namespace gale2d::utils {

class Image : public Drawable {
 public:
  // Without a path (or with none) the image has no picture: it measures 0 x 0 and paints nothing.
  Image() = default;
  explicit Image(std::nullptr_t) {}
  // Loads the asset `path` names; an identifier the registry refuses leaves the image without a picture.
  explicit Image(const std::string& path);

  std::string type() const override { return "gale2d.utils.Image"; }

  // Paints through the graphics module; note that bitmap() takes the scale before the angle.
  void draw(double x = 0, double y = 0, double r = 0, double sx = 1, double sy = 1, double ox = 0,
            double oy = 0, const std::shared_ptr<Quad>& quad = nullptr) override;
  virtual std::int32_t getWidth() const;
  virtual std::int32_t getHeight() const;
  virtual Dimensions getDimensions() const;

  std::shared_ptr<kit::display::BitmapData> _bitmapData;
};

}  // namespace gale2d::utils
