// Frames through the SDL back end to the window on SDL's window-less video driver, which saves every
// picture it is sent as a file: what the window shows, which frames it is sent at all, and which rows.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/Lib.hpp"
#include "kit/backend/sdl/SdlBackend.hpp"
#include "kit/display/BitmapData.hpp"
#include "kit/display/Stage.hpp"
#include "support/TempFolder.hpp"

namespace {

// The parts of the window SDL was told changed, as x, y, width and height, since the list was cleared.
std::vector<std::array<int, 4>>& toldChanged() {
  static std::vector<std::array<int, 4>> parts;
  return parts;
}

template <class Function>
Function realSdl(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// When a layout is set, the window's memory the back end is given is a surface of that layout held here,
// as a display of another depth would give, and what it is told changed is only noted.
Uint32 foreignLayout = 0;
SDL_Surface* foreignScreen = nullptr;

}  // namespace

SDL_Surface* SDL_GetWindowSurface(SDL_Window* window) {
  static const auto real = realSdl<SDL_Surface* (*)(SDL_Window*)>("SDL_GetWindowSurface");
  if (!foreignLayout) return real(window);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (!foreignScreen || foreignScreen->w != w || foreignScreen->h != h) {
    SDL_FreeSurface(foreignScreen);
    foreignScreen = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, foreignLayout);
    // New window memory holds anything: here a colour no frame has.
    SDL_FillRect(foreignScreen, nullptr, SDL_MapRGB(foreignScreen->format, 255, 0, 255));
  }
  return foreignScreen;
}

// The driver saves the whole window whatever part it is told changed, so the back end's calls that tell it
// are caught here, on their way to SDL, which this program's own definitions stand in front of.
int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int numrects) {
  static const auto real =
      realSdl<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
  for (int i = 0; i < numrects; ++i)
    toldChanged().push_back({rects[i].x, rects[i].y, rects[i].w, rects[i].h});
  return foreignLayout ? 0 : real(window, rects, numrects);
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
  static const auto real = realSdl<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
  const SDL_Surface* screen = SDL_GetWindowSurface(window);
  toldChanged().push_back({0, 0, screen ? screen->w : 0, screen ? screen->h : 0});
  return foreignLayout ? 0 : real(window);
}

namespace {

namespace fs = std::filesystem;
using kit::display::BitmapData;

// A picture as rows of 0xRRGGBB, whatever its layout.
using Picture = std::vector<std::vector<std::uint32_t>>;

Picture pictureOf(SDL_Surface* surface) {
  SDL_Surface* plain = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB888, 0);
  Picture out(std::size_t(plain->h), std::vector<std::uint32_t>(std::size_t(plain->w)));
  for (int y = 0; y < plain->h; ++y)
    for (int x = 0; x < plain->w; ++x)
      out[std::size_t(y)][std::size_t(x)] =
          static_cast<const std::uint32_t*>(plain->pixels)[y * plain->pitch / 4 + x] & 0xFFFFFF;
  SDL_FreeSurface(plain);
  return out;
}

// The frame as a window of `w` x `h` should show it: at the top left, unscaled, black around it.
Picture expected(const BitmapData& frame, int w, int h) {
  Picture out(std::size_t(h), std::vector<std::uint32_t>(std::size_t(w), 0));
  for (int y = 0; y < std::min(h, frame.height()); ++y)
    for (int x = 0; x < std::min(w, frame.width()); ++x)
      out[std::size_t(y)][std::size_t(x)] = frame.getPixel32(x, y) & 0xFFFFFF;
  return out;
}

class SdlPresent : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = fs::current_path();
    fs::current_path(folder.root());
    start(kit::WindowFlags::RESIZABLE);
  }
  void start(int flags) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_VIDEO_DUMMY_SAVE_FRAMES", "1", 1);
    backend.reset();
    kit::Lib::shutdown();
    backend = kit::backend::makeSdlBackend();
    backend->open({800, 480, 60, 0, flags, "present"});
    backend->pollEvents(stage);
    window = nullptr;
    for (Uint32 id = 1; !window && id < 1000; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    backend.reset();
    kit::Lib::shutdown();
    foreignLayout = 0;
    SDL_FreeSurface(foreignScreen);
    foreignScreen = nullptr;
    fs::current_path(previous);
    unsetenv("SDL_VIDEO_DUMMY_SAVE_FRAMES");
  }

  // The pictures the window has been sent so far, oldest first.
  std::vector<fs::path> sent() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder.root())) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
  }
  Picture lastSent() const {
    SDL_Surface* file = SDL_LoadBMP(sent().back().c_str());
    Picture out = pictureOf(file);
    SDL_FreeSurface(file);
    return out;
  }

  void resize(int w, int h) {
    SDL_SetWindowSize(window, w, h);
    backend->pollEvents(stage);
  }
  void expose() {
    SDL_Event e{};
    e.window.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    backend->pollEvents(stage);
  }

  testkit::TempFolder folder;
  fs::path previous;
  std::unique_ptr<kit::backend::Backend> backend;
  kit::display::Stage stage{800, 480, 0, 60};
  SDL_Window* window = nullptr;
};

// Two frames with a band apart; their colours keep an alpha of 255, as the stage's frames do.
struct Frames {
  Frames() {
    first.fillRect({100, 50, 600, 300}, 0xFF336699);
    first.setPixel32(799, 479, 0xFFFFFFFF);
    second.fillRect({100, 50, 600, 300}, 0xFF336699);
    second.setPixel32(799, 479, 0xFFFFFFFF);
    second.fillRect({0, 200, 40, 10}, 0xFF00FF00);
  }
  BitmapData first{800, 480, false, 0xFF102030};
  BitmapData second{800, 480, false, 0xFF102030};
};

TEST_F(SdlPresent, TheWindowIsSentOnlyFramesThatChangeAndShowsEachExactly) {
  Frames f;
  backend->present(f.first);
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(lastSent(), expected(f.first, 800, 480));
  backend->present(f.first);
  EXPECT_EQ(sent().size(), 1u);
  backend->present(f.second);
  ASSERT_EQ(sent().size(), 2u);
  EXPECT_EQ(lastSent(), expected(f.second, 800, 480));
  backend->present(f.first);
  ASSERT_EQ(sent().size(), 3u);
  EXPECT_EQ(lastSent(), expected(f.first, 800, 480));
}

// A frame changed in place is the same picture with new pixels: whichever way it was painted, it is sent,
// and a paint that left every pixel as it was sends nothing.
TEST_F(SdlPresent, AFrameChangedInPlaceIsSentAgain) {
  Frames f;
  BitmapData square(4, 4, false, 0xFFFF0000);
  const std::vector<std::pair<const char*, std::function<void(BitmapData&)>>> paints = {
      {"fillRect",
       [](BitmapData& b) {
         b.fillRect({10, 10, 5, 5}, 0xFF00FF00);
       }},
      {"setPixel32", [](BitmapData& b) { b.setPixel32(20, 20, 0xFF0000FF); }},
      {"copyPixels",
       [&](BitmapData& b) {
         b.copyPixels(square, square.rect(), {30, 30});
       }},
      {"draw", [&](BitmapData& b) { b.draw(square); }},
  };
  backend->present(f.first);
  for (const auto& [name, paint] : paints) {
    SCOPED_TRACE(name);
    const std::size_t before = sent().size();
    paint(f.first);
    backend->present(f.first);
    ASSERT_EQ(sent().size(), before + 1);
    EXPECT_EQ(lastSent(), expected(f.first, 800, 480));
    paint(f.first);
    backend->present(f.first);
    EXPECT_EQ(sent().size(), before + 1);
  }
}

// Only the rows a frame changes go to the window, as the one band that spans them, as wide as what the
// window shows of the frame; rows and columns the window does not show are never sent.
TEST_F(SdlPresent, OnlyTheBandOfChangedRowsIsSent) {
  struct Dot {
    int x, y;
    std::uint32_t argb;
  };
  struct Case {
    const char* name;
    int windowW, windowH;
    std::vector<Dot> paint;
    std::vector<std::array<int, 4>> sent;
  };
  constexpr std::uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kSame = 0xFF336699;
  const std::vector<Case> cases = {
      {"one row", 800, 480, {{10, 200, kRed}}, {{0, 200, 800, 1}}},
      {"the first row", 800, 480, {{799, 0, kRed}}, {{0, 0, 800, 1}}},
      {"the last row", 800, 480, {{0, 479, kRed}}, {{0, 479, 800, 1}}},
      {"two rows, and those between", 800, 480, {{5, 3, kRed}, {700, 300, kBlue}}, {{0, 3, 800, 298}}},
      {"a paint that changes no pixel", 800, 480, {{100, 50, kSame}}, {}},
      {"a row in a larger window", 900, 500, {{0, 100, kRed}}, {{0, 100, 800, 1}}},
      {"a row below a smaller window", 700, 400, {{10, 450, kRed}}, {}},
      {"a column beside a smaller window", 700, 400, {{750, 100, kRed}}, {}},
      {"the last row a smaller window shows", 700, 400, {{0, 399, kRed}}, {{0, 399, 700, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Frames f;
    resize(c.windowW, c.windowH);
    backend->present(f.first);
    toldChanged().clear();
    const std::size_t before = sent().size();
    for (const Dot& d : c.paint) f.first.setPixel32(d.x, d.y, d.argb);
    backend->present(f.first);
    EXPECT_EQ(toldChanged(), c.sent);
    EXPECT_EQ(sent().size(), before + c.sent.size());
    EXPECT_EQ(lastSent(), expected(f.first, c.windowW, c.windowH));
  }
}

// After a resize the window's memory is new and after an expose its picture is gone: the same frame
// must be sent again, whole, with black beyond it in a larger window and cut at the edge of a smaller one.
TEST_F(SdlPresent, AResizedOrUncoveredWindowIsSentTheFrameAgain) {
  Frames f;
  backend->present(f.first);
  resize(900, 500);
  backend->present(f.first);
  ASSERT_EQ(sent().size(), 2u);
  EXPECT_EQ(lastSent(), expected(f.first, 900, 500));
  resize(700, 400);
  backend->present(f.first);
  ASSERT_EQ(sent().size(), 3u);
  EXPECT_EQ(lastSent(), expected(f.first, 700, 400));
  expose();
  backend->present(f.first);
  ASSERT_EQ(sent().size(), 4u);
  EXPECT_EQ(lastSent(), expected(f.first, 700, 400));
  backend->present(f.first);
  EXPECT_EQ(sent().size(), 4u);
}

// A frame smaller than the window leaves black where the larger frame before it was.
TEST_F(SdlPresent, ASmallerFrameLeavesNothingOfTheLargerOneBehind) {
  Frames f;
  backend->present(f.first);
  BitmapData small(400, 240, false, 0xFF808080);
  backend->present(small);
  ASSERT_EQ(sent().size(), 2u);
  EXPECT_EQ(lastSent(), expected(small, 800, 480));
}

// Asked for vertical sync, the window is drawn by a renderer (here SDL's software one, as the driver has no
// other). It too is sent only frames that change, and the frame again after a resize or an expose; what it
// shows is the same.
TEST_F(SdlPresent, AWindowAskedForVerticalSyncShowsTheSamePictures) {
  start(kit::WindowFlags::RESIZABLE | kit::WindowFlags::VSYNC);
  Frames f;
  const std::size_t before = sent().size();
  backend->present(f.first);
  backend->present(f.first);
  ASSERT_EQ(sent().size(), before + 1);
  EXPECT_EQ(lastSent(), expected(f.first, 800, 480));
  backend->present(f.second);
  ASSERT_EQ(sent().size(), before + 2);
  EXPECT_EQ(lastSent(), expected(f.second, 800, 480));
  resize(900, 500);
  backend->present(f.second);
  ASSERT_EQ(sent().size(), before + 3);
  EXPECT_EQ(lastSent(), expected(f.second, 900, 500));
  resize(700, 400);
  backend->present(f.second);
  EXPECT_EQ(lastSent(), expected(f.second, 700, 400));
  expose();
  backend->present(f.second);
  ASSERT_EQ(sent().size(), before + 5);
  EXPECT_EQ(lastSent(), expected(f.second, 700, 400));
}

// A picture as a window of `layout` shows it: each pixel in the colours that layout keeps.
Picture inLayout(const Picture& picture, Uint32 layout) {
  const int h = int(picture.size()), w = int(picture[0].size());
  SDL_Surface* plain = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      static_cast<std::uint32_t*>(plain->pixels)[y * plain->pitch / 4 + x] =
          picture[std::size_t(y)][std::size_t(x)];
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(plain, layout, 0);
  Picture out = pictureOf(converted);
  SDL_FreeSurface(converted);
  SDL_FreeSurface(plain);
  return out;
}

// A window whose memory is in another layout than the frame's, as on a display of 16 or 30 bits, shows
// each frame converted, yet is sent only the frames that change and of those only the band of changed rows,
// as a window in the frame's layout is.
TEST_F(SdlPresent, AWindowOfAnotherLayoutIsSentOnlyTheRowsThatChange) {
  for (Uint32 layout : {SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_ARGB2101010}) {
    SCOPED_TRACE(SDL_GetPixelFormatName(layout));
    foreignLayout = layout;
    start(kit::WindowFlags::RESIZABLE);
    ASSERT_NE(foreignScreen, nullptr);
    Frames f;
    toldChanged().clear();
    backend->present(f.first);
    EXPECT_EQ(toldChanged(), (std::vector<std::array<int, 4>>{{0, 0, 800, 480}}));
    EXPECT_EQ(pictureOf(foreignScreen), inLayout(expected(f.first, 800, 480), layout));
    toldChanged().clear();
    backend->present(f.first);
    EXPECT_TRUE(toldChanged().empty());
    backend->present(f.second);
    EXPECT_EQ(toldChanged(), (std::vector<std::array<int, 4>>{{0, 200, 800, 10}}));
    EXPECT_EQ(pictureOf(foreignScreen), inLayout(expected(f.second, 800, 480), layout));
    toldChanged().clear();
    backend->present(f.first);
    EXPECT_EQ(toldChanged(), (std::vector<std::array<int, 4>>{{0, 200, 800, 10}}));
    EXPECT_EQ(pictureOf(foreignScreen), inLayout(expected(f.first, 800, 480), layout));
    resize(900, 500);
    toldChanged().clear();
    backend->present(f.first);
    EXPECT_EQ(toldChanged(), (std::vector<std::array<int, 4>>{{0, 0, 900, 500}}));
    EXPECT_EQ(pictureOf(foreignScreen), inLayout(expected(f.first, 900, 500), layout));
    expose();
    toldChanged().clear();
    backend->present(f.first);
    EXPECT_EQ(toldChanged(), (std::vector<std::array<int, 4>>{{0, 0, 900, 500}}));
    backend.reset();
    SDL_FreeSurface(foreignScreen);
    foreignScreen = nullptr;
  }
}

}  // namespace
