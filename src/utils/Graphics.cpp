// Drawing shortcuts.
#include "utils/Graphics.hpp"

#include "gale2d/Gale.hpp"
#include "gale2d/utils/GaleGraphics.hpp"
#include "gale2d/utils/Image.hpp"
#include "gale2d/utils/Quad.hpp"

namespace utils {

namespace {
// Returns null while the framework has no graphics module. Every shortcut then does nothing, and
// `newImage` returns null.
gale2d::utils::GaleGraphics* module() { return gale2d::Gale::graphics.get(); }

// Products in 32-bit arithmetic that wrap rather than overflow.
std::int32_t times(std::int32_t a, std::int32_t b) {
  return std::int32_t(std::uint32_t(a) * std::uint32_t(b));
}
}  // namespace

void Graphics::rectangle(const std::string& mode, double x, double y, std::int32_t w, std::int32_t h) {
  // Both position and size are converted from art pixels. At scale 4, x 5 becomes 20 and w 10
  // becomes 40.
  if (auto* g = module()) g->rectangle(mode, x * scale, y * scale, times(w, scale), times(h, scale));
}

void Graphics::draw(const std::shared_ptr<gale2d::utils::Image>& image, double x, double y, double r,
                    double ox, double oy, const std::shared_ptr<gale2d::utils::Quad>& quad) {
  // Only the picture's size is enlarged; the position and origin are passed through as given.
  if (auto* g = module()) g->draw(image, x, y, r, scale, scale, ox, oy, quad);
}

void Graphics::drawScale(const std::shared_ptr<gale2d::utils::Image>& image, double x, double y, double s) {
  // Uses its own factor `s` and ignores `scale`.
  if (auto* g = module()) g->draw(image, x, y, 0, s, s);
}

void Graphics::text(const std::string& text, double x, double y) {
  // The factor follows `scale`: scale 4 gives 1.5, and scale 5 would give 2.5.
  if (auto* g = module()) g->print(text, x, y, 0, scale - 2.5, scale - 2.5);
}

std::shared_ptr<gale2d::utils::Image> Graphics::newImage(const std::string& path) {
  auto* g = module();
  return g ? g->newImage(path) : nullptr;
}

void Graphics::drawTile(const std::shared_ptr<gale2d::utils::Image>& image,
                        const std::shared_ptr<gale2d::utils::Quad>& quad, double x, double y, double sx,
                        double sy) {
  // Scales by `sx` and `sy` directly, not by `scale`, with the origin at the top-left of the tile.
  if (auto* g = module()) g->draw(image, x, y, 0, sx, sy, 0, 0, quad);
}

void Graphics::setAlpha(std::int32_t alpha) {
  // Red, green and blue stay at 255; only the alpha value is passed through.
  if (auto* g = module()) g->setColor(255, 255, 255, alpha);
}

}  // namespace utils
