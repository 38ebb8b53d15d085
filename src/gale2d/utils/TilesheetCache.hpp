// One tile sheet per image object, kept for the life of the program.
#pragma once

#include <memory>
#include <unordered_map>

#include "gale2d/utils/Image.hpp"
#include "gale2d/utils/TilesheetExt.hpp"

namespace gale2d::utils {

class TilesheetCache {
 public:
  TilesheetCache() = delete;

  // The image's sheet, made over its bitmap at the first request.
  static std::shared_ptr<TilesheetExt> get(const std::shared_ptr<Image>& image);

  inline static std::unordered_map<std::shared_ptr<Image>, std::shared_ptr<TilesheetExt>> cache;
  static void reset() { cache.clear(); }
};

}  // namespace gale2d::utils
