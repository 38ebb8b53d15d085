// Making image data.
#include "gale2d/utils/GaleImage.hpp"

#include "gale2d/utils/ImageData.hpp"

namespace gale2d::utils {

// Width and height go unchanged to the ImageData constructor; a new object on every call.
std::shared_ptr<ImageData> GaleImage::newImageData(std::int32_t width, std::int32_t height) {
  return std::make_shared<ImageData>(width, height);
}

}  // namespace gale2d::utils
