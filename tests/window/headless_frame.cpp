// Writes the picture the headless back end shows on the opening's first dialogue line, as a PNG, for the
// real-window test to compare with what the window shows there.
#include <cstdio>
#include <filesystem>
#include <string>

#include "Main.hpp"
#include "kit/Lib.hpp"
#include "rooms/RoomManager.hpp"
#include "support/Harness.hpp"
#include "support/PictureFile.hpp"
#include "utils/Timer.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <picture.png>\n", argv[0]);
    return 2;
  }
  // The game works from its own folder once started.
  const std::string picture = std::filesystem::absolute(argv[1]).string();
  testkit::Harness game;
  game.bootGame();
  auto manager = Main::roomManager();
  // Through both logos, then until the cover over the first scene has cleared.
  for (int frame = 0; frame < 5000 && manager->level != rooms::Rooms::begin; ++frame) game.frames(1);
  for (int frame = 0; frame < 5000 && manager->alarm->alarm != -1; ++frame) game.frames(1);
  if (manager->level != rooms::Rooms::begin) {
    std::fprintf(stderr, "the opening never reached its first dialogue\n");
    return 1;
  }
  game.frames(60);
  return testkit::writePng(kit::Lib::screen(), picture) ? 0 : 1;
}
