// What every room offers the room manager: built once, then fed frames and input while it is current.
#pragma once

#include <string>

namespace rooms {

class RoomManager;

class Room {
 public:
  virtual ~Room() = default;

  // Called once at start-up, right after construction; the manager outlives every room.
  virtual void load(RoomManager& manager) = 0;
  virtual void update(double dt) = 0;
  virtual void draw() = 0;
  virtual void keyboard(const std::string& key, bool isrepeat) = 0;
  virtual void mouse(double x, double y, const std::string& button) = 0;
};

}  // namespace rooms
