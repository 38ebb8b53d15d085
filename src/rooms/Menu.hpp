// A room no other room leads to: one invisible button over the whole window that opens the card duel.
#pragma once

#include <memory>
#include <string>

#include "rooms/Room.hpp"

namespace utils {
class Button;
}

namespace rooms {

class Menu : public Room {
 public:
  void load(RoomManager& manager) override;
  void update(double dt) override;
  void draw() override;
  void keyboard(const std::string& key, bool isrepeat) override;
  void mouse(double x, double y, const std::string& button) override;

  std::shared_ptr<utils::Button> start;
};

}  // namespace rooms
