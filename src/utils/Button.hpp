// A rectangular click area in art pixels, scaled per axis to window pixels; a left press inside acts.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace gale2d::utils {
class Image;
class Quad;
}  // namespace gale2d::utils

namespace utils {

class Button {
 public:
  Button(std::shared_ptr<gale2d::utils::Image> sprite, double x, double y, std::int32_t width,
         std::int32_t height, std::int32_t xscale = 1, std::int32_t yscale = 1);
  virtual ~Button() = default;

  // Runs `act` on a press of "l" strictly inside the area.
  virtual void mouse(double px, double py, const std::string& button);
  // Draws the sprite, or else the area as a rectangle, once drawing has been turned on.
  virtual void draw();
  virtual void setDraw(bool isDraw = true, const std::string& mode = "line");
  // Strictly inside the area, in window pixels.
  virtual bool inRect(double px, double py);

  double x;
  double y;
  std::int32_t width;
  std::int32_t height;
  std::int32_t xscale;
  std::int32_t yscale;
  std::shared_ptr<gale2d::utils::Quad> button_quad;
  std::shared_ptr<gale2d::utils::Image> sprite;
  bool isDraw = false;
  std::string mode;
  std::function<void()> act;
};

}  // namespace utils
