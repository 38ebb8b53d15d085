// Quads and their viewport records.
#include "gale2d/utils/Quad.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gale2d::utils {

namespace {

// A reference size is at least 1 and whole; a size that is no number at all counts as below 1.
std::int32_t referenceSize(double given) {
  if (given == -1) return 0;
  if (!(given >= 1)) return 1;
  return std::int32_t(std::min(std::trunc(given), double(std::numeric_limits<std::int32_t>::max())));
}

}  // namespace

Quad::Quad(double x, double y, std::int32_t width, std::int32_t height, double sw, double sh)
    : _x(x), _y(y), _width(width), _height(height), _sx(referenceSize(sw)), _sy(referenceSize(sh)) {}

void Quad::setViewport(double x, double y, std::int32_t width, std::int32_t height) {
  _x = x;
  _y = y;
  _width = width;
  _height = height;
}

Quad::Viewport Quad::getViewport() const { return {_x, _y, _width, _height}; }

}  // namespace gale2d::utils
