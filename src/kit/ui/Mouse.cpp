// The system pointer's visibility, passed to whatever shows the window.
#include "kit/ui/Mouse.hpp"

#include "kit/Lib.hpp"
#include "kit/backend/Backend.hpp"

namespace kit::ui {

void Mouse::show() { Lib::backend().setCursorVisible(true); }

void Mouse::hide() { Lib::backend().setCursorVisible(false); }

}  // namespace kit::ui
