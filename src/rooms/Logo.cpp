// The organiser's logo: the cover clears by 0.01 every other frame, then the maker's logo is asked for.
#include "rooms/Logo.hpp"

#include "gale2d/utils/Image.hpp"
#include "rooms/RoomManager.hpp"
#include "utils/Graphics.hpp"
#include "utils/Timer.hpp"

namespace rooms {

void Logo::load(RoomManager& given) {
  background = utils::Graphics::newImage("img/tamb_logo.png");
  manager = &given;
  manager->alpha = 1;
  alarm = std::make_shared<utils::Timer>(manager, -1);
  alarm->action = [this] { fadeStep(); };
  alarm->set(2);
}

void Logo::fadeStep() {
  if (manager->alpha > 0) {
    manager->alpha -= 0.01;
    alarm->set(2);
  } else {
    manager->setRoom("mylogo");
  }
}

void Logo::update(double dt) { alarm->update(dt); }

void Logo::draw() { utils::Graphics::draw(background, 0, 0); }

void Logo::keyboard(const std::string& /*key*/, bool /*isrepeat*/) {}

void Logo::mouse(double /*x*/, double /*y*/, const std::string& /*button*/) {}

}  // namespace rooms
