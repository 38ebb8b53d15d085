// A booted framework in the built game folder with the real room manager, whose room requests are kept.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DefaultAssetLibrary.hpp"
#include "gale2d/Gale.hpp"
#include "kit/Assets.hpp"
#include "rooms/RoomManager.hpp"
#include "support/Harness.hpp"

namespace storytest {

class RecordingManager : public rooms::RoomManager {
 public:
  void setRoom(const std::string& name) override {
    asked.push_back(name);
    rooms::RoomManager::setRoom(name);
  }
  std::vector<std::string> asked;
};

class StoryRoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(KORVEL_GAME_DIR);
    kit::Assets::setDefaultLibraryFactory([] { return std::make_shared<DefaultAssetLibrary>(); });
    h.boot([] { gale2d::Gale::init(); });
    manager = std::make_shared<RecordingManager>();
    manager->load();
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

  template <typename T>
  std::shared_ptr<T> room(rooms::Rooms value) {
    return std::dynamic_pointer_cast<T>(manager->room(value));
  }
  // One frame of the game as the framework gives it: the current room, then the fade.
  void update(int count = 1) {
    for (int i = 0; i < count; ++i) manager->update(1.0 / 60);
  }
  // Makes `target` current through the real fade from the menu room, which does nothing by itself,
  // starting from a clear cover; afterwards the target has received no update yet.
  void enter(const std::string& target) {
    manager->changeRoom("menu");
    manager->alpha = 0;
    manager->setRoom(target);
    for (int i = 0; i < 1000 && rooms::roomName(manager->level) != target; ++i) update();
  }

  testkit::Harness h;
  std::shared_ptr<RecordingManager> manager;

 private:
  std::filesystem::path previous_;
};

}  // namespace storytest
