// Window queries read the stage the handler is on; full screen goes through the stage's display state.
#include "gale2d/utils/GaleWindow.hpp"

#include "gale2d/Gale.hpp"
#include "gale2d/Handler.hpp"
#include "kit/display/BitmapData.hpp"
#include "kit/display/Stage.hpp"

namespace gale2d::utils {

namespace {
// Every query below goes through here, so each one needs Gale::handler set and holding a stage.
kit::display::Stage& stage() { return *Gale::handler->stage(); }
}  // namespace

GaleWindow::GaleWindow() : _flags(std::make_shared<Flags>()) {}

std::int32_t GaleWindow::getWidth() const { return stage().stageWidth; }

std::int32_t GaleWindow::getHeight() const { return stage().stageHeight; }

GaleWindow::Dimensions GaleWindow::getDimensions() const { return {stage().stageWidth, stage().stageHeight}; }

// Whatever display number is asked for, both sizes answer -1.
GaleWindow::Dimensions GaleWindow::getDesktopDimensions(std::int32_t) const { return {-1, -1}; }

// Changing the display state changes the stage size, so the handler gets a new canvas of that size
// and its bitmap is pointed at it. Drawing would otherwise stay at the old size. What was on the
// old canvas is not carried over.
bool GaleWindow::setFullscreen(bool fullscreen) {
  kit::display::Stage& s = stage();
  s.setDisplayState(fullscreen ? kit::display::StageDisplayState::FULL_SCREEN
                               : kit::display::StageDisplayState::NORMAL);
  Handler& h = *Gale::handler;
  h.canvas = std::make_shared<kit::display::BitmapData>(s.stageWidth, s.stageHeight);
  h.bitmap->bitmapData = h.canvas;
  return true;
}

// The full-screen type always answers "normal", whichever state is active.
GaleWindow::Fullscreen GaleWindow::getFullscreen() const {
  return {stage().displayState() == kit::display::StageDisplayState::FULL_SCREEN, "normal"};
}

// The callback gets the shared flags record itself, so any change it makes stays in _flags.
void GaleWindow::getMode(const ModeCallback& callback) const {
  if (callback) callback(stage().stageWidth, stage().stageHeight, _flags);
}

// Visibility is not tracked separately; it follows the handler's focus flag, as hasFocus does.
bool GaleWindow::isVisible() const { return Gale::handler->hasFocus; }

bool GaleWindow::hasFocus() const { return Gale::handler->hasFocus; }

}  // namespace gale2d::utils
