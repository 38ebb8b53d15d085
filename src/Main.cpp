// The five game callbacks, each forwarding to the one room manager, and the reset of the game's state.
#include "Main.hpp"

#include "gale2d/Gale.hpp"
#include "kit/Lib.hpp"
#include "kit/display/Stage.hpp"
#include "rooms/RoomManager.hpp"
#include "rooms/level/Tilesets.hpp"
#include "utils/Graphics.hpp"
#include "utils/SoundManager.hpp"

void Main::main() {
  using gale2d::Gale;
  // The callbacks capture this holder, not a manager, so `load` can fill it later and
  // `roomManager` reads the same one; it holds nothing until `load` runs.
  auto manager = std::make_shared<std::shared_ptr<rooms::RoomManager>>();
  slot_ = manager;

  Gale::load = [manager] {
    *manager = std::make_shared<rooms::RoomManager>();
    (*manager)->load();
    // The overlay is made and joins the stage only after the manager has loaded.
    s = std::make_shared<kit::display::Sprite>();
    kit::Lib::current()->stage()->addChild(s);
  };
  Gale::update = [manager](double dt) { (*manager)->update(dt); };
  Gale::draw = [manager] { (*manager)->draw(); };
  Gale::keypressed = [manager](const std::string& key, bool isrepeat) {
    (*manager)->keyboard(key, isrepeat);
  };
  Gale::mousepressed = [manager](double x, double y, const std::string& button) {
    (*manager)->mouse(x, y, button);
  };
  // `load` runs when the start-up sprite joins the stage, so every slot must be filled before this
  // call.
  Gale::init();
}

void Main::reset() {
  s = {};
  // A new holder replaces the old one; callbacks set by an earlier `main` still hold the old one.
  slot_ = std::make_shared<std::shared_ptr<rooms::RoomManager>>();
  utils::SoundManager::reset();
  utils::Graphics::reset();
  rooms::level::Tilesets::reset();
}
