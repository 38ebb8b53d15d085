// A custom mouse cursor: an image painted at the pointer every frame.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "gale2d/utils/Image.hpp"
#include "gale2d/utils/Object.hpp"

namespace gale2d::utils {

class Cursor : public Object {
 public:
  std::string type() const override { return "gale2d.utils.Cursor"; }

  std::shared_ptr<Image> _image;
  double _hotx = 0;
  double _hoty = 0;
  std::optional<std::string> _type;
};

}  // namespace gale2d::utils
