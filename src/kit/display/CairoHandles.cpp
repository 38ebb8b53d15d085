// The handles' deleters, out of line so that their header needs no <cairo.h>.
#include "kit/display/CairoHandles.hpp"

#include <cairo.h>

namespace kit::display {

void CairoSurfaceDeleter::operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
void CairoContextDeleter::operator()(cairo_t* cr) const { cairo_destroy(cr); }

}  // namespace kit::display
