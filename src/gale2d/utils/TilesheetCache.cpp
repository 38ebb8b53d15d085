// The tile sheet cache.
#include "gale2d/utils/TilesheetCache.hpp"

namespace gale2d::utils {

std::shared_ptr<TilesheetExt> TilesheetCache::get(const std::shared_ptr<Image>& image) {
  // A new image gets an empty entry that is filled at once; a null image gets one shared sheet
  // over no bitmap.
  auto& sheet = cache[image];
  if (!sheet) sheet = std::make_shared<TilesheetExt>(image ? image->_bitmapData : nullptr);
  return sheet;
}

}  // namespace gale2d::utils
