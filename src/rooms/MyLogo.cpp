// The maker's logo: two pictures swap every 15 frames while the cover clears, then a hold of 150 frames.
#include "rooms/MyLogo.hpp"

#include "gale2d/utils/Image.hpp"
#include "rooms/RoomManager.hpp"
#include "utils/Graphics.hpp"
#include "utils/Timer.hpp"

namespace rooms {

void MyLogo::load(RoomManager& given) {
  background = utils::Graphics::newImage("img/pendrix_logo_1.png");
  background2 = utils::Graphics::newImage("img/pendrix_logo_2.png");
  current = background;
  manager = &given;
  anim_alarm = std::make_shared<utils::Timer>(manager, -1);
  anim_alarm->action = [this] { swapPicture(); };
  anim_alarm->set(15);
  manager->alpha = 1;
  alarm = std::make_shared<utils::Timer>(manager, -1);
  alarm->action = [this] { fadeStep(); };
  alarm->set(1);
}

void MyLogo::swapPicture() {
  current = current == background ? background2 : background;
  anim_alarm->set(15);
}

void MyLogo::fadeStep() {
  // The room manager's own fade-in lowers the same cover, so it may already be clear here.
  if (manager->alpha > 0) {
    manager->alpha -= 0.01;
    alarm->set(1);
  } else {
    alarm->action = [this] { endStep(); };
    alarm->set(150);
  }
}

void MyLogo::endStep() { manager->setRoom("begin"); }

void MyLogo::update(double dt) {
  alarm->update(dt);
  anim_alarm->update(dt);
}

void MyLogo::draw() { utils::Graphics::draw(current, 0, 0); }

void MyLogo::keyboard(const std::string& /*key*/, bool /*isrepeat*/) {}

void MyLogo::mouse(double /*x*/, double /*y*/, const std::string& /*button*/) {}

}  // namespace rooms
