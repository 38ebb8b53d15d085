// Drawing shortcuts over the framework's graphics module that enlarge the game's small pixel art.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace gale2d::utils {
class Image;
class Quad;
}  // namespace gale2d::utils

namespace utils {

class Graphics {
 public:
  Graphics() = delete;

  // One art pixel is scale x scale screen pixels.
  inline static std::int32_t scale = 4;
  static void reset() { scale = 4; }

  // Position and size are in art pixels.
  static void rectangle(const std::string& mode, double x, double y, std::int32_t w, std::int32_t h);
  // The position and origin are screen pixels; the picture is enlarged by `scale`.
  static void draw(const std::shared_ptr<gale2d::utils::Image>& image, double x = 0, double y = 0,
                   double r = 0, double ox = 0, double oy = 0,
                   const std::shared_ptr<gale2d::utils::Quad>& quad = nullptr);
  static void drawScale(const std::shared_ptr<gale2d::utils::Image>& image, double x = 0, double y = 0,
                        double s = 4);
  // Text at 1.5 times the current font's size.
  static void text(const std::string& text, double x = 0, double y = 0);
  static std::shared_ptr<gale2d::utils::Image> newImage(const std::string& path);
  static void drawTile(const std::shared_ptr<gale2d::utils::Image>& image,
                       const std::shared_ptr<gale2d::utils::Quad>& quad, double x, double y, double sx = 4,
                       double sy = 4);
  // White at this opacity (limited to 0..255) becomes the drawing colour.
  static void setAlpha(std::int32_t alpha);
};

}  // namespace utils
