// The one pattern of every dialogue scene: a full-screen picture under a dialogue box fed from a script.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rooms/Room.hpp"

namespace gale2d::utils {
class Image;
}

namespace utils {
class Dialog;
}

namespace rooms {

class RoomManager;

class DialogueScene : public Room {
 public:
  // Speaker index, then line index.
  using Line = std::array<std::int32_t, 2>;
  struct Speaker {
    std::string face;
    std::vector<std::string> lines;
  };
  // Everything that tells one scene from another.
  struct Script {
    std::string background;
    std::vector<Speaker> speakers;
    std::vector<Line> steps;
    Line end;
    // The room the end action asks for.
    std::string next;
    // When set, the post-duel scene the card duel is told of before `next` is asked for.
    std::string battle = {};
    // Lines shown in capitals although written in mixed case.
    std::vector<Line> capitals = {};
  };

  explicit DialogueScene(Script script);

  void load(RoomManager& manager) override;
  void update(double dt) override;
  void draw() override;
  void keyboard(const std::string& key, bool isrepeat) override;
  void mouse(double x, double y, const std::string& button) override;

  std::shared_ptr<gale2d::utils::Image> background;
  std::shared_ptr<utils::Dialog> dial;

 private:
  Script script_;
  RoomManager* manager_ = nullptr;
};

}  // namespace rooms
