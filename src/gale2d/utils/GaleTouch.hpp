// The touch module: ten touch points and the number of touches down.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gale2d/utils/Touch.hpp"

namespace gale2d::utils {

class GaleTouch {
 public:
  GaleTouch() {
    for (std::int32_t i = 0; i < 10; ++i) _list.push_back(std::make_shared<Touch>(i));
  }
  virtual ~GaleTouch() = default;

  virtual std::vector<std::shared_ptr<Touch>>& getList() { return _list; }
  virtual std::int32_t getPointsCount() const { return _count; }

  std::vector<std::shared_ptr<Touch>> _list;
  std::int32_t _count = 0;
};

}  // namespace gale2d::utils
