// Pointer queries read the stage; button queries read the handler's input state.
#include "gale2d/utils/GaleMouse.hpp"

#include "gale2d/Gale.hpp"
#include "gale2d/Handler.hpp"
#include "gale2d/utils/Cursor.hpp"
#include "kit/display/Stage.hpp"
#include "kit/ui/Mouse.hpp"

namespace gale2d::utils {

// Reads the stage's pointer coordinate on every call, so it needs Gale::handler set and holding a
// stage; getY and getPosition read the same stage the same way.
double GaleMouse::getX() const { return Gale::handler->stage()->mouseX; }

double GaleMouse::getY() const { return Gale::handler->stage()->mouseY; }

GaleMouse::Position GaleMouse::getPosition() const {
  const kit::display::Stage* s = Gale::handler->stage();
  return {s->mouseX, s->mouseY};
}

// Names are matched exactly, so "L" or "left" is never down. The wheel counts as a button: with
// mouseWheel at 3 the handler's sign gives 1, so "wu" is down and "wd" is not, and at 0 neither
// is.
bool GaleMouse::isDown(const std::string& button) const {
  const Handler& h = *Gale::handler;
  if (button == "l") return h.mouseLeftPressed;
  if (button == "r") return h.mouseRightPressed;
  if (button == "m") return h.mouseMiddlePressed;
  if (button == "wu") return h.sign(h.mouseWheel) == 1;
  if (button == "wd") return h.sign(h.mouseWheel) == -1;
  return false;
}

// The kit pointer is shown or hidden first and the flag recorded after, so _visible only echoes
// the last call and is never read back from the kit.
void GaleMouse::setVisible(bool visible) {
  if (visible)
    kit::ui::Mouse::show();
  else
    kit::ui::Mouse::hide();
  _visible = visible;
}

// The handler keeps the only reference this module hands over; passing none clears the image
// cursor.
void GaleMouse::setCursor(std::shared_ptr<Cursor> cursor) { Gale::handler->cursor = std::move(cursor); }

std::shared_ptr<Cursor> GaleMouse::getCursor() const { return Gale::handler->cursor; }

// Both overloads only build a cursor; it shows only after setCursor.
std::shared_ptr<Cursor> GaleMouse::newCursor(const std::string& path, double hotx, double hoty) const {
  return std::make_shared<Cursor>(path, hotx, hoty);
}

std::shared_ptr<Cursor> GaleMouse::newCursor(const std::shared_ptr<Object>& source, double hotx,
                                             double hoty) const {
  return std::make_shared<Cursor>(source, hotx, hoty);
}

}  // namespace gale2d::utils
