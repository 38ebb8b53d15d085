// The room manager wired into a headless framework as the game wires it, run from the built game folder,
// with probe rooms standing in for the story rooms so a test sees exactly what each room receives.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Main.hpp"
#include "gale2d/Gale.hpp"
#include "gale2d/Handler.hpp"
#include "kit/Lib.hpp"
#include "kit/display/Sprite.hpp"
#include "kit/display/Stage.hpp"
#include "rooms/Level.hpp"
#include "rooms/RoomManager.hpp"
#include "rooms/level/Tilesets.hpp"
#include "support/Harness.hpp"
#include "utils/GameFolder.hpp"

namespace testgame {

// A room that records what reaches it and, when asked, paints the whole canvas one colour.
class ProbeRoom : public rooms::Room {
 public:
  explicit ProbeRoom(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}

  void load(rooms::RoomManager& manager) override {
    this->manager = &manager;
    ++loads;
    if (log_) log_->push_back("load " + name_);
  }
  void update(double) override { ++updates; }
  void draw() override {
    ++draws;
    if (paint) gale2d::Gale::handler->canvas->fillRect({0, 0, 800, 480}, *paint);
  }
  void keyboard(const std::string& key, bool) override { keys.push_back(key); }
  void mouse(double x, double y, const std::string& button) override { presses.push_back({x, y, button}); }

  struct Press {
    double x, y;
    std::string button;
  };
  rooms::RoomManager* manager = nullptr;
  int loads = 0, updates = 0, draws = 0;
  std::vector<std::string> keys;
  std::vector<Press> presses;
  std::optional<std::uint32_t> paint;

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

// The real manager, recording the rooms asked for; every room but the duel is a probe unless
// `realRooms` is set, in which case the game's own rooms are built.
class RecordingManager : public rooms::RoomManager {
 public:
  void setRoom(const std::string& name) override {
    asked.push_back(name);
    RoomManager::setRoom(name);
  }
  ProbeRoom& probe(rooms::Rooms value) { return *probes.at(value); }

  std::vector<std::string> asked;
  std::vector<std::string> log;
  std::map<rooms::Rooms, std::shared_ptr<ProbeRoom>> probes;
  bool realRooms = false;
  // Whether the duel's pictures were loaded before the first room was made.
  bool tilesBeforeRooms = false;

 protected:
  std::shared_ptr<rooms::Room> newRoom(rooms::Rooms value) override {
    if (log.empty()) tilesBeforeRooms = rooms::level::Tilesets::atack_tileset != nullptr;
    log.push_back("new " + rooms::roomName(value));
    if (realRooms || value == rooms::Rooms::game) return RoomManager::newRoom(value);
    auto room = std::make_shared<ProbeRoom>(&log, rooms::roomName(value));
    probes[value] = room;
    return room;
  }
};

// Boots the framework with the five game callbacks forwarding to one manager, from the game folder.
class GameWorld {
 public:
  explicit GameWorld(testkit::Harness& h, bool realRooms = false) {
    manager = std::make_shared<RecordingManager>();
    manager->realRooms = realRooms;
    auto m = manager;
    h.boot([m] {
      using gale2d::Gale;
      Gale::load = [m] {
        m->load();
        Main::s = std::make_shared<kit::display::Sprite>();
        kit::Lib::current()->stage()->addChild(Main::s);
      };
      Gale::update = [m](double dt) { m->update(dt); };
      Gale::draw = [m] { m->draw(); };
      Gale::keypressed = [m](const std::string& key, bool isrepeat) { m->keyboard(key, isrepeat); };
      Gale::mousepressed = [m](double x, double y, const std::string& button) { m->mouse(x, y, button); };
      Gale::init();
    });
  }
  GameWorld(const GameWorld&) = delete;
  GameWorld& operator=(const GameWorld&) = delete;

  // Makes the duel current at once, clear of any cover, as after a finished fade into it.
  void enterDuel(const std::string& battle = "battle1_final") {
    manager->game->setBattle(battle);
    manager->changeRoom("game");
    manager->alpha = 0;
  }
  rooms::Level& duel() { return *manager->game; }

  // Set up before the manager loads, so its sounds, font and pictures come from the game folder.
  GameFolder folder;
  std::shared_ptr<RecordingManager> manager;
};

}  // namespace testgame
