// Painting a bitmap's picture.
#include "kit/display/Bitmap.hpp"

#include <cairo.h>

#include "kit/display/BitmapDataPaint.hpp"

namespace kit::display {

void Bitmap::renderContent(cairo_t* cr) const {
  if (!bitmapData || bitmapData->width() == 0 || bitmapData->height() == 0) return;
  // Placed on whole pixels, the picture is copied or blended row by row; the same pixels as cairo's, which
  // samples a picture moved by whole pixels the same way whatever the filter.
  if (!bitmapData->backs(cairo_get_group_target(cr))) {
    if (const auto target = paint::pixelTarget(cr)) {
      paint::paintPicture(*target, *bitmapData);
      return;
    }
  }
  bitmapData->setAsSource(cr);
  cairo_pattern_set_filter(cairo_get_source(cr), smoothing ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
}

}  // namespace kit::display
