// The graphics module: drawing state, and painting into the handler's canvas in call order.
#pragma once

#include <memory>
#include <optional>

#include "gale2d/utils/Drawable.hpp"
#include "kit/display/Bitmap.hpp"
#include "kit/display/BlendMode.hpp"
#include "kit/display/Graphics.hpp"
#include "kit/display/Sprite.hpp"
#include "kit/geom/ColorTransform.hpp"
#include "kit/geom/Matrix.hpp"
#include "kit/geom/Rectangle.hpp"

namespace gale2d::utils {

class GaleGraphics {
 public:
  GaleGraphics();
  virtual ~GaleGraphics() = default;

  // Empties the vector layer and fills the canvas with the background colour made opaque.
  virtual void clear();
  virtual void setColor(double r = 255, double g = 255, double b = 255, double a = 255);
  virtual void setBackgroundColor(double r = 255, double g = 255, double b = 255, double a = 255);

  virtual void draw(const std::shared_ptr<Drawable>& drawable, double x = 0, double y = 0, double r = 0,
                    double sx = 1, double sy = 1, double ox = 0, double oy = 0,
                    const std::shared_ptr<Quad>& quad = nullptr);

  std::shared_ptr<kit::display::Sprite> _sprite;
  std::shared_ptr<kit::display::Bitmap> _bm;
  kit::geom::Matrix _mat;
  std::optional<kit::display::BlendMode> _blendMode;
  kit::geom::ColorTransform _colorTransform;
  kit::geom::Rectangle _bufferRect;
  double _pointSize = 1;
  double _lineWidth = 1;
  std::shared_ptr<kit::display::Graphics> gr;
};

}  // namespace gale2d::utils
