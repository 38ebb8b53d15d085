// The credits: the cover clears, then the title pictures cycle 2 to 6 and back to 3 under the names.
#include "rooms/Credits.hpp"

#include <string>

#include "gale2d/utils/Image.hpp"
#include "rooms/RoomManager.hpp"
#include "utils/Graphics.hpp"
#include "utils/Timer.hpp"

namespace rooms {

void Credits::load(RoomManager& given) {
  background = utils::Graphics::newImage("img/credits_logo.png");
  manager = &given;
  backs.clear();
  for (int i = 1; i <= 6; ++i) {
    backs.push_back(
        std::make_shared<gale2d::utils::Image>("img/titles/titles_" + std::to_string(i) + ".png"));
  }
  current = 0;
  manager->alpha = 1;
  alarm = std::make_shared<utils::Timer>(manager, -1);
  alarm->action = [this] { fadeStep(); };
  alarm->set(2);
  back_alarm = std::make_shared<utils::Timer>(manager, -1);
  back_alarm->action = [this] { nextPicture(); };
}

void Credits::fadeStep() {
  if (manager->alpha > 0) {
    manager->alpha -= 0.01;
    alarm->set(2);
  } else {
    back_alarm->set(45);
  }
}

void Credits::nextPicture() {
  // The first two pictures open the credits once; the other four repeat.
  current = current == 5 ? 2 : current + 1;
  back_alarm->set(45);
}

void Credits::update(double dt) {
  alarm->update(dt);
  back_alarm->update(dt);
}

void Credits::draw() {
  utils::Graphics::draw(backs[std::size_t(current)], 0, 0);
  utils::Graphics::text(text, 16, 16);
}

void Credits::keyboard(const std::string& /*key*/, bool /*isrepeat*/) {}

void Credits::mouse(double /*x*/, double /*y*/, const std::string& /*button*/) {}

}  // namespace rooms
