// The application shell: the window it asks for, the working directory it moves to, and the last stop
// for errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "ApplicationMain.hpp"
#include "Main.hpp"
#include "gale2d/Gale.hpp"
#include "gale2d/Handler.hpp"
#include "kit/Lib.hpp"
#include "kit/backend/Backend.hpp"
#include "kit/display/Stage.hpp"
#include "support/Harness.hpp"

namespace fs = std::filesystem;

namespace {

// Makes a temporary home holding "game" and "elsewhere" folders, named by process id. The test
// starts in "elsewhere"; teardown restores the first directory and deletes the home.
class WorkingDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    original = fs::current_path();
    home = fs::temp_directory_path() / ("korvel-shell-" + std::to_string(::getpid()));
    fs::create_directories(home / "game");
    fs::create_directories(home / "elsewhere");
    fs::current_path(home / "elsewhere");
  }
  void TearDown() override {
    fs::current_path(original);
    fs::remove_all(home);
  }
  fs::path original, home;
};

TEST_F(WorkingDirectory, MovesToTheExecutablesFolderWhereverItWasStarted) {
  testkit::Harness h;
  h.input().setExecutablePath((home / "game" / "korvel").string());
  ApplicationMain::main();
  // The expected folder is made canonical because the working directory comes back resolved, while
  // the temporary path may pass through links.
  EXPECT_EQ(fs::current_path(), fs::canonical(home / "game"));
}

TEST_F(WorkingDirectory, AFolderThatCannotBeEnteredIsIgnored) {
  // Checks two cases: a bare name with no folder, and a path inside a folder that does not exist.
  // Either way the directory stays put.
  for (const std::string& exe : std::vector<std::string>{"korvel", (home / "missing" / "korvel").string()}) {
    testkit::Harness h;
    h.input().setExecutablePath(exe);
    ApplicationMain::main();
    EXPECT_EQ(fs::current_path(), fs::canonical(home / "elsewhere")) << exe;
    // A handler still being installed shows that start-up continued past the failed move.
    EXPECT_NE(gale2d::Gale::handler, nullptr) << "start-up goes on";
  }
}

TEST(Shell, OpensTheStageAndOverlayAsTheGameAsks) {
  testkit::Harness h;
  h.bootGame();
  kit::display::Stage* stage = kit::Lib::stage();
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->stageWidth, 800);
  EXPECT_EQ(stage->stageHeight, 480);
  EXPECT_EQ(stage->frameRate, 60.0);
  EXPECT_EQ(stage->color, 0u);
  EXPECT_EQ(stage->align, kit::display::StageAlign::TOP_LEFT);
  EXPECT_EQ(stage->scaleMode, kit::display::StageScaleMode::NO_SCALE);
  ASSERT_NE(Main::s, nullptr);
  EXPECT_EQ(Main::s->stage(), stage);
  EXPECT_TRUE(gale2d::Gale::_inited);
  const auto& kids = stage->children();
  ASSERT_GE(kids.size(), 2u);
  // The overlay must be second from the top, so exactly one child, the start-up sprite, lies above
  // it.
  EXPECT_EQ(kids[kids.size() - 2], Main::s) << "only the start-up sprite lies above the overlay";
}

// A back end that cannot open a window, to see the error reach the entry; `boxes` tells whether it can
// show the error to the player.
class NoWindow final : public kit::backend::Backend {
 public:
  // The window request always throws. `shown` collects every message passed to showError, whose
  // result tells the entry whether the player saw it.
  explicit NoWindow(std::vector<std::string>& shown, bool boxes = true) : shown_(shown), boxes_(boxes) {}
  void open(const kit::backend::WindowRequest&) override { throw std::runtime_error("no display here"); }
  std::uint32_t ticks() override { return 0; }
  void pollEvents(kit::display::Stage&) override {}
  void present(const kit::display::BitmapData&) override {}
  void waitForNextFrame(double) override {}
  bool drivesLoop() const override { return false; }
  void setFullScreen(bool, kit::display::Stage&) override {}
  void setCursorVisible(bool) override {}
  bool showError(const std::string& text) override {
    shown_.push_back(text);
    return boxes_;
  }

 private:
  std::vector<std::string>& shown_;
  bool boxes_;
};

TEST(Shell, AnErrorReachingTheEntryIsShownAndTheProgramEndsNormally) {
  testkit::Harness h;
  std::vector<std::string> shown;
  kit::Lib::useBackend(std::make_unique<NoWindow>(shown));
  // The thrown error must be caught inside main and passed to showError once, with the exception's
  // text.
  EXPECT_NO_THROW(ApplicationMain::main());
  EXPECT_EQ(shown, std::vector<std::string>{"no display here"});
}

TEST(Shell, AnErrorNoBoxCouldShowEndsTheProgramWithAFailingStatus) {
  testkit::Harness h;
  std::vector<std::string> shown;
  kit::Lib::useBackend(std::make_unique<NoWindow>(shown, false));
  // When showError reports that nothing was shown, the process must exit with status 1.
  // EXPECT_EXIT checks this in a child process.
  EXPECT_EXIT(ApplicationMain::main(), ::testing::ExitedWithCode(1), "");
}

TEST(Shell, MainInstallsExactlyTheFiveGameCallbacks) {
  testkit::Harness h;
  h.bootGame();
  using gale2d::Gale;
  // Exactly five callbacks must be set: load, update, draw, keypressed and mousepressed; every
  // other callback must stay empty.
  EXPECT_TRUE(Gale::load && Gale::update && Gale::draw && Gale::keypressed && Gale::mousepressed);
  EXPECT_FALSE(Gale::keyreleased || Gale::mousereleased || Gale::run || Gale::quit || Gale::resize ||
               Gale::focus || Gale::textinput || Gale::errhand);
}

}  // namespace
