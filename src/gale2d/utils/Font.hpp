// A font from the asset registry paired with a point size (1 point = 1 pixel).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "gale2d/utils/Object.hpp"
#include "kit/text/Font.hpp"

namespace gale2d::utils {

class Font : public Object {
 public:
  // Loads the asset `path` names; an identifier the registry refuses gives a font without a kit font.
  explicit Font(const std::string& path, double size = 12);
  // A path given as none: a font without a kit font.
  explicit Font(std::nullptr_t, double size = 12);

  std::string type() const override { return "gale2d.utils.Font"; }

  // The font claims no glyphs, not even those it can show.
  virtual bool hasGlyphs(const std::string& /*text*/) const { return false; }
  virtual std::shared_ptr<kit::text::Font> getKitFont() const { return _kitFont; }
  virtual double getSize() const { return _size; }

  std::shared_ptr<kit::text::Font> _kitFont;
  double _size;
};

}  // namespace gale2d::utils
