// The graphics module's sprite-batch factory.
#include "gale2d/utils/GaleGraphics.hpp"
#include "gale2d/utils/SpriteBatch.hpp"

namespace gale2d::utils {

// Hands the image, capacity and usage name to the SpriteBatch constructor unchanged and returns
// the shared batch.
std::shared_ptr<SpriteBatch> GaleGraphics::newSpriteBatch(const std::shared_ptr<Image>& image,
                                                          std::int32_t size, const std::string& usage) {
  return std::make_shared<SpriteBatch>(image, size, usage);
}

}  // namespace gale2d::utils
