// Framework start-up and the shared helpers.
#include "gale2d/Gale.hpp"

#include <utility>

#include "gale2d/Handler.hpp"
#include "gale2d/utils/GaleGraphics.hpp"
#include "gale2d/utils/GaleJoystick.hpp"
#include "gale2d/utils/GaleKeyboard.hpp"
#include "gale2d/utils/SpriteBatch.hpp"
#include "gale2d/utils/TilesheetCache.hpp"
#include "kit/Lib.hpp"
#include "kit/display/Sprite.hpp"
#include "kit/display/Stage.hpp"

namespace gale2d {

void Gale::reset() {
  // Paints still waiting for the frame's end belong on the canvas, which the stage goes on showing.
  if (state_.graphics) state_.graphics->endFrame();
  // The old state is destroyed only after the new one is in place: whatever a module or callback does
  // as it dies sees an empty framework, never half of one.
  State gone = std::exchange(state_, State{});
  utils::GaleJoystick::reset();
  utils::GaleKeyboard::reset();
  utils::SpriteBatch::reset();
  utils::TilesheetCache::reset();
}

void Gale::init() {
  auto startup = std::make_shared<kit::display::Sprite>();
  startup->addEventListener(kit::events::Event::ADDED_TO_STAGE, [](kit::events::Event&) {
    // The handler is published only once its constructor (and every module's) has finished.
    auto made = Handler::create();
    handler = made;
    if (!_inited && load) {
      load();
      _inited = true;
    }
  });
  kit::Lib::current()->stage()->addChild(startup);
}

kit::display::Stage* Gale::get_stage() { return handler ? handler->stage() : nullptr; }

double Gale::clamp(double x, double min, double max) {
  if (min > x) return min;
  if (x > max) return max;
  return x;
}

void Gale::printLine(const std::string& text, std::source_location where) { kit::Lib::trace(text, where); }

void Gale::newError(const std::string& message, std::source_location where) {
  if (errhand) errhand(message);
  kit::Lib::trace(message, where);
}

}  // namespace gale2d
