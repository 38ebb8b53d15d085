// The image module: makes blank image data.
#pragma once

#include <cstdint>
#include <memory>

namespace gale2d::utils {

class ImageData;

class GaleImage {
 public:
  virtual ~GaleImage() = default;

  virtual std::shared_ptr<ImageData> newImageData(std::int32_t width, std::int32_t height);
};

}  // namespace gale2d::utils
