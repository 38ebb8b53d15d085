// Image data: per-pixel writes and reads with the framework's range report.
#include "gale2d/utils/ImageData.hpp"

#include "gale2d/Gale.hpp"
#include "gale2d/Handler.hpp"

namespace gale2d::utils {

namespace {

// The handler does the packing, so packing needs Gale::handler set; the result is taken as an
// unsigned 32-bit pixel.
std::uint32_t packed(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t a) {
  return std::uint32_t(Gale::handler->rgba(r, g, b, a));
}

// Alpha is in the top byte, then red, green and blue. For example 0x80FF0000 unpacks to r 255, g
// 0, b 0, a 128.
Color unpacked(std::uint32_t argb) {
  return {double((argb >> 16) & 255), double((argb >> 8) & 255), double(argb & 255), double(argb >> 24)};
}

}  // namespace

ImageData::ImageData(std::int32_t width, std::int32_t height)
    : _bitmapData(std::make_shared<kit::display::BitmapData>(width, height)) {}

std::int32_t ImageData::getWidth() const { return _bitmapData->width(); }

std::int32_t ImageData::getHeight() const { return _bitmapData->height(); }

Dimensions ImageData::getDimensions() const { return {getWidth(), getHeight()}; }

// Each failing call reports the error again. With width 4, x runs from 0 to 3, and x = 4 or x = -1
// is refused.
bool ImageData::inRange(std::int32_t x, std::int32_t y) const {
  if (x >= 0 && y >= 0 && x < getWidth() && y < getHeight()) return true;
  Gale::newError("The X and Y must be in range of [0, w - 1 or h - 1]");
  return false;
}

void ImageData::setPixel(std::int32_t x, std::int32_t y, std::int32_t r, std::int32_t g, std::int32_t b,
                         std::int32_t a) {
  // The range check comes first, so a bad position is reported even without a handler; with no
  // handler an in-range write is skipped silently.
  if (inRange(x, y) && Gale::handler) _bitmapData->setPixel32(x, y, packed(r, g, b, a));
}

// Reading does not go through the handler, so it works without one.
std::shared_ptr<Color> ImageData::getPixel(std::int32_t x, std::int32_t y) const {
  if (!inRange(x, y)) return nullptr;
  return std::make_shared<Color>(unpacked(_bitmapData->getPixel32(x, y)));
}

void ImageData::mapPixel(const std::function<Color(std::int32_t, std::int32_t, const Color&)>& map) {
  // A missing callback or handler leaves every pixel as it was.
  if (!map || !Gale::handler) return;
  // NaN (v != v) becomes 0 before the clamp, and the cast drops the fraction: 300.7 gives 255,
  // 12.9 gives 12 and -3 gives 0.
  auto component = [](double v) { return std::int32_t(Gale::clamp(v != v ? 0 : v, 0, 255)); };
  // Rows run outer, columns inner. Each pixel is read and then written before the next one, so the
  // callback always sees the pixel's earlier colour at its own position.
  for (std::int32_t y = 0; y < getHeight(); ++y)
    for (std::int32_t x = 0; x < getWidth(); ++x) {
      const Color c = map(x, y, unpacked(_bitmapData->getPixel32(x, y)));
      _bitmapData->setPixel32(x, y, packed(component(c.r), component(c.g), component(c.b), component(c.a)));
    }
}

}  // namespace gale2d::utils
