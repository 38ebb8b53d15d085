// The organiser's logo, uncovered slowly from black before the maker's logo.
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

class Logo : public Room {
 public:
  void load(RoomManager& manager) override;
  void update(double dt) override;
  void draw() override;
  void keyboard(const std::string& key, bool isrepeat) override;
  void mouse(double x, double y, const std::string& button) override;

  std::shared_ptr<gale2d::utils::Image> background;
  RoomManager* manager = nullptr;
  std::shared_ptr<utils::Timer> alarm;

 private:
  void fadeStep();
};

}  // namespace rooms
