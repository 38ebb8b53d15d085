// Health and special bars.
#include "rooms/level/Healthbar.hpp"

#include <algorithm>
#include <cmath>

#include "gale2d/Gale.hpp"
#include "gale2d/utils/GaleGraphics.hpp"
#include "gale2d/utils/Image.hpp"
#include "gale2d/utils/Quad.hpp"
#include "utils/Graphics.hpp"

namespace rooms::level {

// Coordinates are given unscaled and stored already multiplied by utils::Graphics::scale.
Healthbar::Healthbar(double x, double y) : x(utils::Graphics::scale * x), y(utils::Graphics::scale * y) {}

void Healthbar::load(const std::string& emptyPath, const std::string& fullPath, std::int32_t max) {
  background = utils::Graphics::newImage(emptyPath);
  sprite = utils::Graphics::newImage(fullPath);
  // The bar's size comes from the empty picture only. A missing picture gives 0 x 0, and then
  // nothing of the full picture is shown.
  const auto bitmap = background ? background->_bitmapData : nullptr;
  const std::int32_t w = bitmap ? bitmap->width() : 0;
  const std::int32_t h = bitmap ? bitmap->height() : 0;
  quad = gale2d::Gale::graphics->newQuad(0, 0, w, h, 1, 1);
  width = w;
  height = h;
  // The bar starts full: value and maximum are equal.
  variable = max;
  max_variable = max;
}

void Healthbar::draw() {
  utils::Graphics::draw(background, x, y, 0, 4, 4);
  // Strikes are not clamped, so a bar can fall below 0: it then shows nothing of the full picture.
  std::int32_t w = 0;
  // Skips the division when the maximum is 0 and keeps a zero or negative value at width 0. E.g.
  // 30 of 100 over a 50-pixel bar gives floor(0.3 * 50) = 15 columns.
  if (max_variable != 0 && variable > 0) {
    w = std::int32_t(std::floor((double(variable) / double(max_variable)) * double(width)));
  }
  // A new quad is built on every draw so its width follows the current value. It crops the full
  // picture from its left edge.
  utils::Graphics::draw(sprite, x, y, 0, 4, 4, std::make_shared<gale2d::utils::Quad>(0, 0, w, height, 1, 1));
}

}  // namespace rooms::level
