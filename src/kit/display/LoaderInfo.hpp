// Load information of the root clip; nothing in this program reads it.
#pragma once

#include <memory>

namespace kit::display {

class LoaderInfo {
 public:
  static std::shared_ptr<LoaderInfo> create() { return std::make_shared<LoaderInfo>(); }
};

}  // namespace kit::display
