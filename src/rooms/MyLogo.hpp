// The maker's animated logo: two pictures by turns, uncovered, held, then the story begins.
#pragma once

#include <memory>
#include <string>

#include "rooms/Room.hpp"

namespace gale2d::utils {
class Image;
}

namespace utils {
class Timer;
}

namespace rooms {

class MyLogo : public Room {
 public:
  void load(RoomManager& manager) override;
  void update(double dt) override;
  void draw() override;
  void keyboard(const std::string& key, bool isrepeat) override;
  void mouse(double x, double y, const std::string& button) override;

  std::shared_ptr<gale2d::utils::Image> background;
  std::shared_ptr<gale2d::utils::Image> background2;
  std::shared_ptr<gale2d::utils::Image> current;
  RoomManager* manager = nullptr;
  std::shared_ptr<utils::Timer> alarm;
  std::shared_ptr<utils::Timer> anim_alarm;

 private:
  void swapPicture();
  void fadeStep();
  void endStep();
};

}  // namespace rooms
