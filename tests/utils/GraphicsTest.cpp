// The drawing shortcuts: what each hands to the graphics module, and the opacity of setAlpha.
#include <gtest/gtest.h>

#include "gale2d/Gale.hpp"
#include "gale2d/Handler.hpp"
#include "gale2d/utils/Image.hpp"
#include "gale2d/utils/Quad.hpp"
#include "support/Harness.hpp"
#include "utils/Graphics.hpp"
#include "utils/RecordingGraphics.hpp"

using gale2d::Gale;
using testgame::RecordingGraphics;

namespace {

class GraphicsShortcuts : public ::testing::Test {
 protected:
  void SetUp() override {
    h.boot([] { Gale::init(); });
    // Installed once the framework is up, so each shortcut in these tests lands in the recorder.
    rec = RecordingGraphics::install();
  }
  testkit::Harness h;
  std::shared_ptr<RecordingGraphics> rec;
  std::shared_ptr<gale2d::utils::Image> image = std::make_shared<gale2d::utils::Image>();
};

TEST_F(GraphicsShortcuts, PicturesAreEnlargedByTheArtScaleUnlessTheCallerAsks) {
  auto quad = std::make_shared<gale2d::utils::Quad>(1, 2, 3, 4);
  struct Case {
    const char* name;
    std::function<void()> call;
    RecordingGraphics::Draw expected;
  };
  // Expected fields run picture, x, y, rotation, scales, origin, quad, alpha. In the second case 4
  // and 3 are the origin, passed through unscaled, while the scale stays the art scale of 4;
  // drawTile takes only a horizontal scale, leaving the vertical one at 4.
  const std::vector<Case> cases = {
      {"draw, defaults", [&] { utils::Graphics::draw(image); }, {image, 0, 0, 0, 4, 4, 0, 0, nullptr, 0}},
      {"draw, origin and quad unscaled",
       [&] { utils::Graphics::draw(image, 10, 20, 0.5, 4, 3, quad); },
       {image, 10, 20, 0.5, 4, 4, 4, 3, quad, 0}},
      {"drawScale, default 4",
       [&] { utils::Graphics::drawScale(image, 7, 8); },
       {image, 7, 8, 0, 4, 4, 0, 0, nullptr, 0}},
      {"drawScale, 2",
       [&] { utils::Graphics::drawScale(image, 7, 8, 2); },
       {image, 7, 8, 0, 2, 2, 0, 0, nullptr, 0}},
      {"drawTile, sx only",
       [&] { utils::Graphics::drawTile(image, quad, 5, 6, 2); },
       {image, 5, 6, 0, 2, 4, 0, 0, quad, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared per case so draws[0] is the call under test.
    rec->clearLog();
    c.call();
    ASSERT_EQ(rec->draws.size(), 1u);
    const auto& d = rec->draws[0];
    const auto& e = c.expected;
    EXPECT_EQ(d.what, e.what);
    EXPECT_EQ(std::vector<double>({d.x, d.y, d.r, d.sx, d.sy, d.ox, d.oy}),
              std::vector<double>({e.x, e.y, e.r, e.sx, e.sy, e.ox, e.oy}));
    // The recorded alpha is not compared here.
    EXPECT_EQ(d.quad, e.quad);
  }
}

TEST_F(GraphicsShortcuts, TextIsOneAndAHalfTimesAndRectanglesAreInArtPixels) {
  utils::Graphics::text("Hi", 144, 356);
  ASSERT_EQ(rec->prints.size(), 1u);
  const auto& p = rec->prints[0];
  EXPECT_EQ(p.text, "Hi");
  EXPECT_EQ(std::vector<double>({p.x, p.y, p.r, p.sx, p.sy, p.ox, p.oy}),
            std::vector<double>({144, 356, 0, 1.5, 1.5, 0, 0}));
  utils::Graphics::rectangle("fill", 2.5, 3, 10, 20);
  ASSERT_EQ(rec->rects.size(), 1u);
  const auto& r = rec->rects[0];
  EXPECT_EQ(r.mode, "fill");
  // Every value is multiplied by the art scale of 4: 2.5, 3, 10 and 20 become 10, 12, 40 and 80.
  EXPECT_EQ(std::vector<double>({r.x, r.y, r.w, r.h}), std::vector<double>({10, 12, 40, 80}));
}

TEST_F(GraphicsShortcuts, SetAlphaIsOpaqueWhiteAtTheLimitedAlpha) {
  struct Case {
    int alpha;
    double limited;
  };
  // The alpha is clamped to 0 to 255: 300 gives 255, -5 gives 0, and 125 and 255 pass unchanged.
  for (const auto& c : {Case{125, 125}, Case{300, 255}, Case{-5, 0}, Case{255, 255}}) {
    SCOPED_TRACE(c.alpha);
    utils::Graphics::setAlpha(c.alpha);
    // The handler's colour holds alpha on the 0 to 255 scale, while the recorder's colour
    // transform holds it as a fraction, 125 giving 125/255; the other channels stay at full white.
    const auto& color = *Gale::handler->color;
    EXPECT_EQ(std::vector<double>({color.r, color.g, color.b, color.a}),
              std::vector<double>({255, 255, 255, c.limited}));
    EXPECT_DOUBLE_EQ(rec->_colorTransform.alphaMultiplier, c.limited / 255.0);
    EXPECT_DOUBLE_EQ(rec->_colorTransform.redMultiplier, 1.0);
  }
}

}  // namespace
