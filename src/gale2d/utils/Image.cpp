// Images: loading by asset path, size queries and painting through the graphics module.
#include "gale2d/utils/Image.hpp"

#include "gale2d/Gale.hpp"
#include "gale2d/utils/GaleGraphics.hpp"
#include "kit/Assets.hpp"

namespace gale2d::utils {

// The registry lookup happens once, here; later draws reuse the same picture.
Image::Image(const std::string& path) : _bitmapData(kit::Assets::getBitmapData(path)) {}

void Image::draw(double x, double y, double r, double sx, double sy, double ox, double oy,
                 const std::shared_ptr<Quad>& quad) {
  // Without the graphics module the draw is dropped. The angle r is passed after the scales, in
  // the order bitmap() expects.
  if (Gale::graphics) Gale::graphics->bitmap(_bitmapData, x, y, sx, sy, r, ox, oy, quad);
}

// An image without a picture measures 0 in both directions.
std::int32_t Image::getWidth() const { return _bitmapData ? _bitmapData->width() : 0; }

std::int32_t Image::getHeight() const { return _bitmapData ? _bitmapData->height() : 0; }

Dimensions Image::getDimensions() const { return {getWidth(), getHeight()}; }

}  // namespace gale2d::utils
