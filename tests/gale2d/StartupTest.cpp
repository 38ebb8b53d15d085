// Framework start-up: the order of the display list, load running once inside init, the handler's state.
#include <gtest/gtest.h>

#include "gale2d/Gale.hpp"
#include "gale2d/Handler.hpp"
#include "gale2d/utils/GaleGraphics.hpp"
#include "kit/Lib.hpp"
#include "kit/display/Stage.hpp"
#include "support/Harness.hpp"

using gale2d::Gale;

namespace {

// Load is expected to run exactly once and before init returns, since it fails if initReturned is
// already true. By then both the handler and the graphics module must exist. After boot, _inited
// is true and Gale's stage is the kit's stage.
TEST(Startup, LoadRunsOnceInsideInitWithTheHandlerBuilt) {
  testkit::Harness h;
  int loads = 0;
  bool handlerDuringLoad = false;
  bool initReturned = false;
  h.boot([&] {
    // Load is assigned before init because init looks it up while it runs; assigning it afterwards
    // would leave loads at 0.
    Gale::load = [&] {
      ++loads;
      handlerDuringLoad = Gale::handler != nullptr && Gale::graphics != nullptr;
      EXPECT_FALSE(initReturned);
    };
    Gale::init();
    initReturned = true;
  });
  EXPECT_EQ(loads, 1);
  EXPECT_TRUE(handlerDuringLoad);
  EXPECT_TRUE(Gale::_inited);
  EXPECT_EQ(Gale::get_stage(), kit::Lib::stage());
}

// With no load callback, init still builds the handler but leaves _inited false, so _inited
// records that load ran rather than that init ran.
TEST(Startup, InitWithoutLoadBuildsTheHandlerAndLeavesInitedFalse) {
  testkit::Harness h;
  h.boot([] { Gale::init(); });
  EXPECT_NE(Gale::handler, nullptr);
  EXPECT_FALSE(Gale::_inited);
}

// The overlay that load adds sits at index 3. That places load after the handler and the graphics
// sprite are added, and before the start-up sprite, which is pushed last.
TEST(Startup, StageStacksHandlerScratchSpriteOverlayThenStartupSprite) {
  testkit::Harness h;
  auto overlay = std::make_shared<kit::display::Sprite>();
  h.boot([&] {
    Gale::load = [&] { kit::Lib::stage()->addChild(overlay); };
    Gale::init();
  });
  const auto& kids = kit::Lib::stage()->children();
  ASSERT_EQ(kids.size(), 5u);  // the root clip comes first, empty
  EXPECT_EQ(kids[1], Gale::handler);
  EXPECT_EQ(kids[2], Gale::graphics->_sprite);
  EXPECT_EQ(kids[3], overlay);
  EXPECT_EQ(kids[4]->numChildren(), 0);  // the start-up sprite, last and empty
  // The handler shows its bitmap as its first child.
  EXPECT_EQ(Gale::handler->children().front(), Gale::handler->bitmap);
}

// The listener looks at the stage's list from inside the event and must not find the child there
// yet. After addChild returns, the child is the last entry.
TEST(Startup, AddedToStageIsHeardInsideAddChildBeforeTheChildJoinsTheList) {
  testkit::Harness h;
  h.boot([] {
    auto child = std::make_shared<kit::display::Sprite>();
    bool heard = false;
    child->addEventListener(kit::events::Event::ADDED_TO_STAGE, [&](kit::events::Event&) {
      heard = true;
      const auto& kids = kit::Lib::stage()->children();
      EXPECT_EQ(std::find(kids.begin(), kids.end(), child), kids.end());
    });
    kit::Lib::stage()->addChild(child);
    EXPECT_TRUE(heard);
    EXPECT_EQ(kit::Lib::stage()->children().back(), child);
  });
}

// A click queued before boot and an update must both wait. Neither may fire during init or before
// boot returns. The first frame then delivers the one update and the one click, giving 2.
TEST(Startup, NoFrameOrInputIsDeliveredBeforeReadyReturns) {
  testkit::Harness h;
  int frames = 0;
  h.input().click(10, 10);
  h.boot([&] {
    Gale::update = [&](double) { ++frames; };
    Gale::mousepressed = [&](double, double, const std::string&) { ++frames; };
    Gale::init();
    EXPECT_EQ(frames, 0);
  });
  EXPECT_EQ(frames, 0);
  h.frames(1);
  EXPECT_EQ(frames, 2);
}

// Only joystick 3 is looked at in detail: 20 buttons and four zero axes. The canvas is 800 by 480.
TEST(Startup, HandlerStartsWithItsDocumentedState) {
  testkit::Harness h;
  h.boot([] { Gale::init(); });
  const auto& hd = *Gale::handler;
  EXPECT_EQ(hd.keys.size(), 255u);
  EXPECT_EQ(hd.joysticks.size(), 4u);
  ASSERT_EQ(hd.realJoysticks.size(), 4u);
  EXPECT_EQ(hd.joysticks[3].buttons.size(), 20u);
  EXPECT_EQ(hd.joysticks[3].axes, (std::vector<std::int32_t>{0, 0, 0, 0}));
  EXPECT_TRUE(hd.hasFocus);
  EXPECT_EQ(hd.canvas->width(), 800);
  EXPECT_EQ(hd.canvas->height(), 480);
  EXPECT_EQ(hd.canvas->getPixel32(400, 240), 0u);  // transparent black until the first clear
  // With every channel between 0 and 255, the sum reaches 4 * 255 only when all four are 255, so
  // the draw colour starts as opaque white. The background's red, green and blue sum to 0, so it
  // is opaque black.
  EXPECT_EQ(hd.color->r + hd.color->g + hd.color->b + hd.color->a, 4 * 255.0);
  EXPECT_EQ(hd.bgColor->r + hd.bgColor->g + hd.bgColor->b, 0.0);
  EXPECT_EQ(hd.bgColor->a, 255.0);
}

}  // namespace
