// The SDL back end's hold on the window system: the video drivers it agrees to open a window on, and
// letting go of everything when the frame loop ends rather than at exit.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "kit/Lib.hpp"
#include "kit/backend/Audio.hpp"
#include "kit/backend/headless/HeadlessAudio.hpp"
#include "kit/backend/sdl/SdlBackend.hpp"

namespace {

// Sets environment variables for one test and puts the old values back after it.
class Environment {
 public:
  Environment(std::initializer_list<std::pair<const char*, const char*>> values) {
    for (const auto& [name, value] : values) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
      value ? setenv(name, value, 1) : unsetenv(name);
    }
  }
  ~Environment() {
    for (const auto& [name, value] : saved_)
      value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

bool showsNothing(const std::string& driver) { return driver == "offscreen" || driver == "dummy"; }

TEST(SdlWindowSystem, DriversThatShowNothingServeOnlyWhenNamed) {
  struct Case {
    const char* named;  // SDL_VIDEODRIVER, none for SDL's own choice
    bool opens;
  };
  for (const Case& c :
       {Case{nullptr, false}, Case{"", false}, Case{"offscreen", true}, Case{"dummy", true}}) {
    SCOPED_TRACE(c.named ? c.named : "(none)");
    Environment env{{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"SDL_VIDEODRIVER", c.named}};
    auto backend = kit::backend::makeSdlBackend();
    try {
      backend->open({800, 480, 60, 0, kit::WindowFlags::RESIZABLE, "driver"});
      const std::string driver = SDL_GetCurrentVideoDriver();
      // Where a console display can be reached without X or Wayland, SDL rightly takes it.
      EXPECT_TRUE(c.opens || !showsNothing(driver)) << "opened on " << driver;
    } catch (const std::runtime_error& error) {
      EXPECT_FALSE(c.opens) << error.what();
      EXPECT_STREQ(error.what(), "Could not start the video system: no display to show the window on");
      EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "a refused start leaves the video system down";
    }
  }
}

TEST(SdlWindowSystem, TheEndOfTheFrameLoopLetsGoOfWindowAndSound) {
  Environment env{{"SDL_VIDEODRIVER", "dummy"}};
  kit::Lib::shutdown();
  kit::Lib::useBackend(kit::backend::makeSdlBackend());
  kit::backend::useAudio(std::make_shared<kit::backend::HeadlessAudio>());
  bool ready = false;
  kit::Lib::create(
      [&ready] {
        ready = true;
        EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
        // The window's close button, pressed before the first frame.
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
      },
      800, 480, 60.0, 0, kit::WindowFlags::RESIZABLE, "closing");
  EXPECT_TRUE(ready);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the window system is left to static destructors";
  EXPECT_EQ(kit::backend::installedAudio(), nullptr) << "the sound engine is left to static destructors";
  kit::Lib::shutdown();
}

}  // namespace
