// cairo's opaque types, named for the kit's headers without <cairo.h>, and owning handles for them.
#pragma once

#include <memory>

// As cairo itself declares them: the kit's users see pointers only, and only the kit's sources paint.
typedef struct _cairo cairo_t;                      // NOLINT(bugprone-reserved-identifier): cairo's own names
typedef struct _cairo_surface cairo_surface_t;      // NOLINT(bugprone-reserved-identifier)
typedef struct _cairo_font_face cairo_font_face_t;  // NOLINT(bugprone-reserved-identifier)

namespace kit::display {

struct CairoSurfaceDeleter {
  void operator()(cairo_surface_t* s) const;
};
struct CairoContextDeleter {
  void operator()(cairo_t* cr) const;
};

using SurfacePtr = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;
using ContextPtr = std::unique_ptr<cairo_t, CairoContextDeleter>;

}  // namespace kit::display
