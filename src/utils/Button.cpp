// Button hit test and drawing.
#include "utils/Button.hpp"

#include "gale2d/Gale.hpp"
#include "gale2d/utils/GaleGraphics.hpp"
#include "gale2d/utils/Image.hpp"
#include "gale2d/utils/Quad.hpp"

namespace utils {

namespace {
// Multiplies in unsigned 32-bit arithmetic and casts back, so a product too large for int32 wraps
// instead of overflowing a signed int. For example, width 20 and xscale 4 give 80.
std::int32_t times(std::int32_t a, std::int32_t b) {
  return std::int32_t(std::uint32_t(a) * std::uint32_t(b));
}
}  // namespace

Button::Button(std::shared_ptr<gale2d::utils::Image> image, double x, double y, std::int32_t width,
               std::int32_t height, std::int32_t xscale, std::int32_t yscale)
    : x(x), y(y), width(width), height(height), xscale(xscale), yscale(yscale) {
  if (image) sprite = std::move(image);
  // The quad is made only when the framework's graphics module exists; otherwise `button_quad`
  // stays null.
  if (gale2d::Gale::graphics)
    button_quad = gale2d::Gale::graphics->newQuad(x, y, width, height, xscale, yscale);
  // Nothing is drawn until `setDraw` turns drawing on.
  isDraw = false;
}

void Button::mouse(double px, double py, const std::string& button) {
  if (button == "l" && inRect(px, py) && act) act();
}

void Button::draw() {
  if (!isDraw) return;
  auto* graphics = gale2d::Gale::graphics.get();
  if (!graphics) return;
  if (sprite) {
    graphics->draw(sprite, x * xscale, y * yscale, 0, xscale, yscale);
  } else {
    // The art-pixel area is scaled per axis. For example, x 10, width 20 and xscale 4 give a
    // rectangle from 40 to 120.
    graphics->rectangle(mode, x * xscale, y * yscale, times(width, xscale), times(height, yscale));
  }
}

void Button::setDraw(bool on, const std::string& drawMode) {
  isDraw = on;
  mode = drawMode;
}

bool Button::inRect(double px, double py) {
  const double left = x * xscale;
  const double top = y * yscale;
  // The comparisons are strict, so the edges miss. With the numbers above, px 40 and px 120 fall
  // outside, while 41 falls inside.
  return left < px && px < left + times(width, xscale) && top < py && py < top + times(height, yscale);
}

}  // namespace utils
