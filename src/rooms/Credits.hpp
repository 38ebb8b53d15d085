// The last room: the title pictures by turns under the credits text, for as long as the window is open.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rooms/Room.hpp"

namespace gale2d::utils {
class Image;
}

namespace utils {
class Timer;
}

namespace rooms {

class Credits : public Room {
 public:
  void load(RoomManager& manager) override;
  void update(double dt) override;
  void draw() override;
  void keyboard(const std::string& key, bool isrepeat) override;
  void mouse(double x, double y, const std::string& button) override;

  std::shared_ptr<gale2d::utils::Image> background;
  std::vector<std::shared_ptr<gale2d::utils::Image>> backs;
  std::int32_t current = 0;
  RoomManager* manager = nullptr;
  std::shared_ptr<utils::Timer> back_alarm;
  std::shared_ptr<utils::Timer> alarm;

  static constexpr const char* text =
      "Art -> Pendrix\nCode -> Pendrix\nMusic -> Oren Halvik\n\nSpecial thanks to:\nBrindle and Mosscourt <3";

 private:
  void fadeStep();
  void nextPicture();
};

}  // namespace rooms
