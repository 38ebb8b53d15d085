// An axis-aligned rectangle: top-left corner plus size, in pixels.
#pragma once

namespace kit::geom {

struct Rectangle {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  void setEmpty() { x = y = width = height = 0; }
  bool isEmpty() const { return width <= 0 || height <= 0; }
  bool operator==(const Rectangle&) const = default;
};

}  // namespace kit::geom
