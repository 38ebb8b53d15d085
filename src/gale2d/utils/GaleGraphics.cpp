// Graphics-module construction and drawing state.
#include "gale2d/utils/GaleGraphics.hpp"

#include "gale2d/Gale.hpp"
#include "gale2d/Handler.hpp"
#include "kit/Lib.hpp"
#include "kit/display/Stage.hpp"

namespace gale2d::utils {

GaleGraphics::GaleGraphics() {
  _lineWidth = 1;
  _pointSize = 1;
  _sprite = std::make_shared<kit::display::Sprite>();
  gr = _sprite->graphics;
  _bm = std::make_shared<kit::display::Bitmap>();
  _sprite->addChild(_bm);
  kit::Lib::current()->stage()->addChild(_sprite);
}

void GaleGraphics::clear() {
  gr->clear();
  auto& canvas = *Gale::handler->canvas;
  canvas.fillRect(canvas.rect(), 0xFF000000u | std::uint32_t(Gale::handler->get_intBgColor()));
}

void GaleGraphics::setColor(double r, double g, double b, double a) {
  r = Gale::clamp(r, 0, 255);
  g = Gale::clamp(g, 0, 255);
  b = Gale::clamp(b, 0, 255);
  a = Gale::clamp(a, 0, 255);
  Gale::handler->color = std::make_shared<Color>(Color{r, g, b, a});
  _colorTransform.redMultiplier = r / 255.0;
  _colorTransform.greenMultiplier = g / 255.0;
  _colorTransform.blueMultiplier = b / 255.0;
  _colorTransform.alphaMultiplier = a / 255.0;
}

void GaleGraphics::setBackgroundColor(double r, double g, double b, double a) {
  Gale::handler->bgColor = std::make_shared<Color>(
      Color{Gale::clamp(r, 0, 255), Gale::clamp(g, 0, 255), Gale::clamp(b, 0, 255), Gale::clamp(a, 0, 255)});
}

void GaleGraphics::draw(const std::shared_ptr<Drawable>& drawable, double x, double y, double r, double sx,
                        double sy, double ox, double oy, const std::shared_ptr<Quad>& quad) {
  if (drawable) drawable->draw(x, y, r, sx, sy, ox, oy, quad);
}

}  // namespace gale2d::utils
