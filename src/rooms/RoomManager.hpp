// Holds every room, forwards the frame and input to the current one, and fades between rooms.
#pragma once

#include <string>

namespace rooms {

class RoomManager {
 public:
  virtual ~RoomManager() = default;

  virtual void load() {}
  virtual void update(double /*dt*/) {}
  virtual void draw() {}
  virtual void keyboard(const std::string& /*key*/, bool /*isrepeat*/) {}
  virtual void mouse(double /*x*/, double /*y*/, const std::string& /*button*/) {}
};

}  // namespace rooms
