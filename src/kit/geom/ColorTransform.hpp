// Per-channel multiply-then-add applied to straight (non-premultiplied) colours when painting.
#pragma once

#include <cstdint>

namespace kit::geom {

// A colour given as 0xRRGGBB, each channel as a fraction from 0 to 1, as cairo and the pixel loops take it.
struct Rgb {
  double r, g, b;
};

constexpr Rgb channelsOf(std::uint32_t rgb) {
  return {double((rgb >> 16) & 255) / 255.0, double((rgb >> 8) & 255) / 255.0, double(rgb & 255) / 255.0};
}

struct ColorTransform {
  double redMultiplier = 1;
  double greenMultiplier = 1;
  double blueMultiplier = 1;
  double alphaMultiplier = 1;
  double redOffset = 0;
  double greenOffset = 0;
  double blueOffset = 0;
  double alphaOffset = 0;

  bool isIdentity() const {
    return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 &&
           redOffset == 0 && greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
  }
  bool operator==(const ColorTransform&) const = default;
};

}  // namespace kit::geom
