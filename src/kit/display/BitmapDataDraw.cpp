// Painting pictures, display objects and text fields into a picture.
#include <cairo.h>

#include "kit/display/BitmapDataPaint.hpp"
#include "kit/display/DisplayObject.hpp"
#include "kit/text/TextField.hpp"

namespace kit::display {

// Empty pictures, a matrix that cannot be inverted and an empty clip area all leave the pixels
// unchanged. Otherwise the whole-number pixel loop paints when it can, and cairo paints the rest.
void BitmapData::draw(const BitmapData& source, const geom::Matrix* matrix,
                      const geom::ColorTransform* colorTransform, std::optional<BlendMode> blendMode,
                      const geom::Rectangle* clipRect, bool smoothing) {
  write([&](Writer& out) {
    if (width_ == 0 || height_ == 0 || source.width_ == 0 || source.height_ == 0) return;
    if (&source == this) {
      // A picture painted into itself is read from a copy, so that no pixel is read after it was written.
      BitmapData copy(width_, height_, true, 0);
      copy.copyPixels(*this, rect(), {0, 0});
      // The copy is a different object, so this call passes the self check and recurses only once.
      draw(copy, matrix, colorTransform, blendMode, clipRect, smoothing);
      return;
    }
    const geom::Matrix m = matrix ? *matrix : geom::Matrix();
    if (!paint::invertible(m)) return;
    const auto area = paint::areaOf(*this, clipRect);
    // A negative or non-numeric clip gives no area, and a clip lying outside the picture gives an
    // empty one.
    if (!area || area->empty()) return;
    const paint::Request request{source, m,        colorTransform, blendMode.value_or(BlendMode::NORMAL),
                                 *area,  smoothing};
    // direct paints nothing and returns false for rotations, 1:1 scales, smoothing or other blend
    // modes; cairo takes those.
    if (!paint::direct(out, request)) paint::withCairo(out, request);
  });
}

// The object renders through cairo with the matrix as the context's transform; no clip, colour
// transform or blend mode is applied.
void BitmapData::draw(const DisplayObject& source, const geom::Matrix* matrix) {
  write([&](Writer& out) {
    if (width_ == 0 || height_ == 0) return;
    const geom::Matrix m = matrix ? *matrix : geom::Matrix();
    if (!paint::invertible(m)) return;
    ContextPtr cr(cairo_create(out.surface()));
    cairo_matrix_t placement;
    cairo_matrix_init(&placement, m.a, m.b, m.c, m.d, m.tx, m.ty);
    cairo_set_matrix(cr.get(), &placement);
    source.render(cr.get());
  });
}

void BitmapData::draw(const text::TextField& source, const geom::Matrix* matrix) {
  // The cast selects the display-object overload, so this call does not call itself.
  draw(static_cast<const DisplayObject&>(source), matrix);
}

}  // namespace kit::display
