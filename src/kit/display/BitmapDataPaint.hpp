// The two painters behind BitmapData::draw of a picture: a direct pixel loop for the unrotated
// whole-number scales that pixel art is drawn at, and cairo for everything else; and the pixel loops
// that paint display objects directly when cairo would only copy, blend or fill whole pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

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
// a whole-number translation, normal blending, no smoothing); false otherwise.
bool direct(BitmapData::Writer& dest, const Request& request);
// Paints any request.
void withCairo(BitmapData::Writer& dest, const Request& request);

// The premultiplied pixel cairo paints for a colour of straight channels and opacity, all 0..1.
std::uint32_t colourPixel(double red, double green, double blue, double alpha);

// Where a cairo context paints when it can be painted into directly: an ARGB32 image whose user space is
// only moved by whole pixels, painting source-over, clipped to pixel-aligned rectangles.
struct PixelTarget {
  cairo_surface_t* surface;
  std::uint32_t* pixels;
  int stride;              // in pixels
  int dx, dy;              // the device pixel of user (0, 0)
  std::vector<Area> clip;  // device pixels that may change, inside the image, none empty
};
std::optional<PixelTarget> pixelTarget(cairo_t* cr);
// All of the picture being written, with user space its own pixels: what pixelTarget finds in a fresh
// context on it, without making one.
PixelTarget wholeOf(BitmapData::Writer& picture);
// Paints `picture` with its top-left at user (0, 0), as cairo_paint of it would.
void paintPicture(const PixelTarget& target, const BitmapData& picture);
// Fills the user-space rectangle with a colour of straight channels and opacity 0..1, as cairo_fill of
// it would; false when its edges fall between pixels.
bool fillRectangle(const PixelTarget& target, double x, double y, double width, double height, double red,
                   double green, double blue, double alpha);

}  // namespace kit::display::paint
