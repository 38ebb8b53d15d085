// Test harness over the headless back end.
#include "support/Harness.hpp"

#include <filesystem>

#include "ApplicationMain.hpp"
#include "DefaultAssetLibrary.hpp"
#include "Main.hpp"
#include "gale2d/Gale.hpp"
#include "gale2d/Handler.hpp"
#include "kit/Assets.hpp"
#include "kit/Lib.hpp"
#include "kit/backend/headless/HeadlessAudio.hpp"
#include "kit/backend/sound/WavDecoder.hpp"

namespace testkit {

// Called from both the constructor and the destructor, so each test starts from a reset framework,
// game and asset registry, and leaves them reset for the next test.
void resetFramework() {
  gale2d::Gale::reset();
  Main::reset();
  kit::Assets::reset();
  DefaultAssetLibrary::reset();
}

Harness::Harness() {
  auto backend = std::make_unique<kit::backend::HeadlessBackend>();
  backend_ = backend.get();
  // The previous library is shut down before the new backend is installed. Kit::Lib takes
  // ownership of the backend, and `backend_` keeps only a raw pointer to it.
  kit::Lib::shutdown();
  kit::Lib::useBackend(std::move(backend));
  kit::backend::useAudio(std::make_shared<kit::backend::HeadlessAudio>());
  // The game's sounds are read as the program reads them, so playbacks last what they last there.
  kit::backend::useSoundDecoder(kit::backend::decodeSound);
  // The sink captures `this`. The destructor clears it after shutdown, so traces written while
  // shutting down still land in `traces_`, and no sink outlives the harness.
  kit::Lib::setTraceSink([this](const std::string& line) { traces_.push_back(line); });
  resetFramework();
}

// The framework is reset while the library is still up. Only then is the library shut down.
Harness::~Harness() {
  resetFramework();
  kit::Lib::shutdown();
  kit::Lib::setTraceSink({});
}

void Harness::boot(const std::function<void()>& ready) {
  // The 60.0 passed here is the same rate that frames() uses for waitForNextFrame.
  kit::Lib::create(ready, 800, 480, 60.0, 0, 140, "Korvel");
}

void Harness::bootGame() { bootGame(KORVEL_GAME_DIR); }

void Harness::bootGame(const std::string& folder) {
  // The path must be set before main runs, because the program works out its folder from it: for
  // example, folder "game" gives "game/korvel".
  backend_->setExecutablePath((std::filesystem::path(folder) / "korvel").string());
  ApplicationMain::main();
}

void Harness::frames(int count) {
  // Stepping stops as soon as the library reports closed, so a count longer than the run never
  // steps a closed library.
  for (int i = 0; i < count && !kit::Lib::closed(); ++i) {
    kit::Lib::step();
    backend_->waitForNextFrame(60.0);
  }
}

std::uint32_t Harness::screenPixel(int x, int y) const { return kit::Lib::screen().getPixel32(x, y); }

std::uint32_t Harness::canvasPixel(int x, int y) const {
  return gale2d::Gale::handler->canvas->getPixel32(x, y);
}

std::vector<std::string> Harness::traceMessages() const {
  std::vector<std::string> out;
  for (const auto& line : traces_) {
    // "Main.cpp:42: hello" gives first = 8 and second = 11, and the message kept is "hello". A
    // line with no ':', or no ": " after its first ':', is kept whole.
    const auto first = line.find(':');
    const auto second = first == std::string::npos ? first : line.find(": ", first + 1);
    out.push_back(second == std::string::npos ? line : line.substr(second + 2));
  }
  return out;
}

}  // namespace testkit
