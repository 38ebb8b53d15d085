// Start-up of the window and stage, and the last stop for errors.
#include "ApplicationMain.hpp"

#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "DefaultAssetLibrary.hpp"
#include "Main.hpp"
#include "kit/Assets.hpp"
#include "kit/Lib.hpp"
#include "kit/backend/Backend.hpp"
#include "kit/display/LoaderInfo.hpp"
#include "kit/display/Sprite.hpp"
#include "kit/display/Stage.hpp"
#include "kit/system/System.hpp"

namespace {

// The executable's folder: its path up to the last "/" or "\"; empty when it has neither.
std::string folderOf(const std::string& path) {
  const auto cut = path.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

void ready() {
  kit::display::Stage* stage = kit::Lib::current()->stage();
  stage->align = kit::display::StageAlign::TOP_LEFT;
  stage->scaleMode = kit::display::StageScaleMode::NO_SCALE;
  kit::display::LoaderInfo::create();

  // Assets are found beside the executable whatever folder the program was started from.
  const std::string folder = folderOf(kit::Lib::executablePath());
  if (!folder.empty()) {
    std::error_code ignored;
    std::filesystem::current_path(folder, ignored);
  }
  Main::main();
}

// The box, once the player has closed it, is the end of a normal run. Where none could show, the error
// only went to stderr and the status is all a launcher or a script has to tell a failed start by.
void reportError(const std::string& text) {
  if (!kit::Lib::backend().showError(text)) kit::system::System::exit(1);
}

}  // namespace

void ApplicationMain::main() {
  try {
    // The kit builds it at the first asset request; it never reaches up into the game itself.
    kit::Assets::setDefaultLibraryFactory([] { return std::make_shared<DefaultAssetLibrary>(); });
    kit::Lib::setPackage("Pendrix", "Korvel", "Korvel", "1.0.0");
    kit::Lib::create(
        ready, 800, 480, 60.0, 0,
        kit::WindowFlags::HARDWARE | kit::WindowFlags::RESIZABLE | kit::WindowFlags::ALLOW_SHADERS, "Korvel");
  } catch (const std::exception& error) {
    reportError(error.what());
  } catch (...) {
    reportError("Unknown error");
  }
}
