// Runs a test from the built game folder, with the game's asset registry, as the shipped program runs.
#pragma once

#include <filesystem>
#include <memory>

#include "DefaultAssetLibrary.hpp"
#include "kit/Assets.hpp"

namespace testgame {

class GameFolder {
 public:
  GameFolder() {
    std::error_code ignored;
    previous_ = std::filesystem::current_path(ignored);
    std::filesystem::current_path(KORVEL_GAME_DIR, ignored);
    kit::Assets::setDefaultLibraryFactory([] { return std::make_shared<DefaultAssetLibrary>(); });
  }
  ~GameFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace testgame
