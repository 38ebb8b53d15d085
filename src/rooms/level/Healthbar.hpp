// A bar drawn as its empty picture with the left part of its full picture over it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace gale2d::utils {
class Image;
class Quad;
}  // namespace gale2d::utils

namespace rooms::level {

class Healthbar {
 public:
  // The position is given in art pixels and held in screen pixels.
  Healthbar(double x, double y);
  virtual ~Healthbar() = default;

  virtual void load(const std::string& emptyPath, const std::string& fullPath, std::int32_t max);
  virtual void draw();

  std::shared_ptr<gale2d::utils::Image> background;
  std::shared_ptr<gale2d::utils::Image> sprite;
  std::shared_ptr<gale2d::utils::Quad> quad;
  std::int32_t variable = 0;
  std::int32_t max_variable = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  double x;
  double y;
};

}  // namespace rooms::level
