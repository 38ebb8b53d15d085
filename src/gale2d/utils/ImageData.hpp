// A blank picture of a given size whose pixels are set and read one by one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "gale2d/Color.hpp"
#include "gale2d/utils/Data.hpp"
#include "gale2d/utils/Dimensions.hpp"
#include "kit/display/BitmapData.hpp"

namespace gale2d::utils {

class ImageData : public Data {
 public:
  // Opaque white, as every new kit picture made without a fill colour.
  ImageData(std::int32_t width, std::int32_t height);

  std::string type() const override { return "gale2d.utils.ImageData"; }

  virtual std::int32_t getWidth() const;
  virtual std::int32_t getHeight() const;
  virtual Dimensions getDimensions() const;
  // Components are packed as the handler packs colours (each taken modulo 256). Outside the picture:
  // the framework error "The X and Y must be in range of [0, w - 1 or h - 1]", and nothing is written.
  virtual void setPixel(std::int32_t x, std::int32_t y, std::int32_t r, std::int32_t g, std::int32_t b,
                        std::int32_t a);
  // A new record of the pixel's components; none, after the same error, outside the picture. Pixels are
  // kept premultiplied, so a faint pixel may answer colour components a step off those it was set to.
  virtual std::shared_ptr<Color> getPixel(std::int32_t x, std::int32_t y) const;
  // Replaces every pixel, row by row, with what `map` answers for its position and colour; components are
  // limited to 0..255 and their fractions dropped.
  virtual void mapPixel(const std::function<Color(std::int32_t x, std::int32_t y, const Color& pixel)>& map);

  std::shared_ptr<kit::display::BitmapData> _bitmapData;

 private:
  bool inRange(std::int32_t x, std::int32_t y) const;
};

}  // namespace gale2d::utils
