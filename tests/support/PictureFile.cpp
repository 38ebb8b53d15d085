// Writes a picture to a PNG file through a copy, since a picture hands out its pixels only to read.
#include "support/PictureFile.hpp"

#include <cairo.h>

#include "kit/display/CairoHandles.hpp"

namespace testkit {

bool writePng(const kit::display::BitmapData& picture, const std::string& path) {
  kit::display::SurfacePtr copy(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width(), picture.height()));
  {
    kit::display::ContextPtr cr(cairo_create(copy.get()));
    picture.setAsSource(cr.get());
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr.get());
  }
  return cairo_surface_write_to_png(copy.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace testkit
