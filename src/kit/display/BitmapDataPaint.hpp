// The two painters behind BitmapData::draw of a picture: a direct pixel loop for the unrotated
// whole-number scales that pixel art is drawn at, and cairo for everything else.
#pragma once

#include <cstdint>
#include <optional>

#include "kit/display/BitmapData.hpp"

namespace kit::display::paint {

// Destination pixels [x0, x1) x [y0, y1).
struct Area {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
};

struct Request {
  const BitmapData& source;
  geom::Matrix matrix;
  const geom::ColorTransform* colorTransform;  // none: colours unchanged
  BlendMode blendMode;
  Area area;  // no pixel outside it changes
  bool smoothing;
};

// The pixels of `dest` a draw may change: all of them, or those whose centres lie inside `clip`.
// None when the clip is negative or not a number.
std::optional<Area> areaOf(const BitmapData& dest, const geom::Rectangle* clip);
// Whether the matrix can place a picture at all (finite, not collapsed to a line or point).
bool invertible(const geom::Matrix& m);

// Paints the request when it is one the pixel loop serves (an enlargement by whole numbers along the axes,
// a whole-number translation, no colour change, normal blending, no smoothing); false otherwise.
bool direct(BitmapData& dest, const Request& request);
// Paints any request.
void withCairo(BitmapData& dest, const Request& request);

}  // namespace kit::display::paint
