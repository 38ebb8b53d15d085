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
  // The image comes from the graphics module's newImage of the path; the type is "image".
  explicit Cursor(const std::string& path, double hotx = 0, double hoty = 0);
  // Only a path makes an image: from any other source the cursor has no image and no type.
  explicit Cursor(const std::shared_ptr<Object>& source, double hotx = 0, double hoty = 0);

  std::string type() const override { return "gale2d.utils.Cursor"; }

  virtual std::optional<std::string> getType() const { return _type; }
  virtual std::shared_ptr<Image> getImage() const { return _image; }

  std::shared_ptr<Image> _image;
  double _hotx = 0;
  double _hoty = 0;
  std::optional<std::string> _type;
};

}  // namespace gale2d::utils
