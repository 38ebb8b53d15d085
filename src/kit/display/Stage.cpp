// Stage modes and the per-frame composite.
#include "kit/display/Stage.hpp"

#include "kit/Lib.hpp"
#include "kit/backend/Backend.hpp"

namespace kit::display {

void Stage::setDisplayState(StageDisplayState state) {
  displayState_ = state;
  Lib::backend().setFullScreen(state != StageDisplayState::NORMAL, *this);
}

void Stage::composite(cairo_t* cr) const {
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgb(cr, ((color >> 16) & 255) / 255.0, ((color >> 8) & 255) / 255.0, (color & 255) / 255.0);
  cairo_paint(cr);
  cairo_restore(cr);
  render(cr);
}

}  // namespace kit::display
