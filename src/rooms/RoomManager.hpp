// Holds every room, forwards the frame and input to the current one, and fades between rooms.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "rooms/Room.hpp"
#include "rooms/Rooms.hpp"

namespace kit::events {
class Event;
}
namespace utils {
class Timer;
}

namespace rooms {

class Level;

class RoomManager : public std::enable_shared_from_this<RoomManager> {
 public:
  RoomManager() = default;
  virtual ~RoomManager() = default;

  // Plays the theme again when a playback of it has ended.
  virtual void musicRepeat(kit::events::Event& event);
  // Sounds, music, font, the duel's pictures, then every room built and loaded, one after another.
  virtual void load();
  virtual void update(double dt);
  virtual void draw();
  virtual void keyboard(const std::string& key, bool isrepeat);
  virtual void mouse(double x, double y, const std::string& button);
  // Makes the named room current at once (a name of no room keeps the current one), then resets the duel
  // and takes down any result box it has.
  virtual void changeRoom(const std::string& name);
  // Fades to black, switches to the named room at full cover and fades back in.
  virtual void setRoom(const std::string& name);

  // The room of a value; none for a room the game does not build.
  std::shared_ptr<Room> room(Rooms value) const;

  // The current room.
  Rooms level = Rooms::logo;
  // Every room built by `load`, by value.
  std::map<Rooms, std::shared_ptr<Room>> roomMap;
  // The card duel, also held in `roomMap` under `Rooms::game`.
  std::shared_ptr<Level> game;
  std::shared_ptr<utils::Timer> alarm;
  // Opacity of the fade cover: 0 is clear, 1 fully black. The logo and credits rooms write it too.
  double alpha = 0;
  std::string roomToChange;
  std::int32_t delay = 2;
  // False while the cover darkens, true after the switch while it clears.
  bool right = false;

 protected:
  // A new room of that value, not yet loaded; none for a room the game does not have.
  virtual std::shared_ptr<Room> newRoom(Rooms value);

 private:
  void fadeStep();
  void playTheme();
};

}  // namespace rooms
