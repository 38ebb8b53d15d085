// Decoding PNG files into bitmaps: whatever the file's colour type, the bitmap is ARGB32.
#include <cairo.h>

#include "kit/display/BitmapData.hpp"

namespace kit::display {

std::shared_ptr<BitmapData> BitmapData::load(const std::string& path) {
  // cairo reads through libpng and reports a missing, corrupt or truncated file as an error status.
  SurfacePtr decoded(cairo_image_surface_create_from_png(path.c_str()));
  if (cairo_surface_status(decoded.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  const int w = cairo_image_surface_get_width(decoded.get());
  const int h = cairo_image_surface_get_height(decoded.get());
  if (w <= 0 || h <= 0) return nullptr;

  // Opaque files come back as RGB24 (and, from newer cairo, deep files as float formats); painting
  // with SOURCE into our own ARGB32 surface turns every one of them into the one format we keep.
  auto bitmap = std::make_shared<BitmapData>(w, h, true, 0);
  ContextPtr cr(cairo_create(bitmap->surface()));
  cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr.get(), decoded.get(), 0, 0);
  cairo_paint(cr.get());
  if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  cairo_surface_flush(bitmap->surface());
  return bitmap;
}

}  // namespace kit::display
