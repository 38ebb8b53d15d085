// Images from the asset registry and blank image data: sizes, painting through the graphics module,
// missing pictures, and per-pixel access with its range report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PictureLibrary.hpp"
#include "gale2d/Gale.hpp"
#include "gale2d/Handler.hpp"
#include "gale2d/utils/GaleGraphics.hpp"
#include "gale2d/utils/GaleImage.hpp"
#include "gale2d/utils/Image.hpp"
#include "gale2d/utils/ImageData.hpp"
#include "support/Harness.hpp"

using gale2d::Gale;
using gale2d::utils::Image;
using gale2d::utils::ImageData;
using gale2d::utils::Quad;

namespace {

// Records what reaches bitmap() instead of painting.
class RecordingGraphics : public gale2d::utils::GaleGraphics {
 public:
  // One bitmap() call as it arrived; the bitmap and the quad are kept as raw pointers so tests can
  // compare them by identity with the image's own objects.
  struct Call {
    kit::display::BitmapData* bitmap;
    double x, y, sx, sy, r, ox, oy;
    Quad* quad;
  };
  // Only bitmap() is overridden, so anything routed to it is recorded with its argument order, and
  // nothing reaches the canvas.
  void bitmap(const std::shared_ptr<kit::display::BitmapData>& bitmap, double x, double y, double sx,
              double sy, double r, double ox, double oy, const std::shared_ptr<Quad>& quad) override {
    calls.push_back({bitmap.get(), x, y, sx, sy, r, ox, oy, quad.get()});
  }
  std::vector<Call> calls;
};

class Images : public ::testing::Test {
 protected:
  void SetUp() override {
    // The library is installed and filled before Gale::init runs, so the "wide.png" entry (32 by
    // 16, opaque green) is in place for every image these tests load; any other name is unlisted.
    library = testkit::PictureLibrary::install();
    library->pictures["wide.png"] = std::make_shared<kit::display::BitmapData>(32, 16, true, 0xFF00FF00);
    h.boot([] { Gale::init(); });
  }
  testkit::Harness h;
  std::shared_ptr<testkit::PictureLibrary> library;
};

// getDimensions hands back a value, so changing this copy leaves the image's own width at 32; each
// call builds a fresh record.
TEST_F(Images, MeasureTheirPictureWithANewRecordEachTime) {
  const auto image = Gale::graphics->newImage("wide.png");
  ASSERT_NE(image->_bitmapData, nullptr);
  EXPECT_EQ(image->getWidth(), 32);
  EXPECT_EQ(image->getHeight(), 16);
  auto dims = image->getDimensions();
  EXPECT_EQ(dims.width, 32);
  EXPECT_EQ(dims.height, 16);
  dims.width = 1;
  EXPECT_EQ(image->getDimensions().width, 32);
  EXPECT_EQ(image->type(), "gale2d.utils.Image");
}

TEST_F(Images, WithoutAPictureMeasureZeroAndPaintNothing) {
  const auto missing = Gale::graphics->newImage("not-listed.png");
  EXPECT_EQ(h.traceMessages().size(), 1u) << "the facade's own line for a refused identifier";
  // An image built with no bitmap at all must answer the same zeros as one whose name was refused.
  const Image unnamed(nullptr);
  for (const Image* image : {static_cast<const Image*>(missing.get()), &unnamed}) {
    EXPECT_EQ(image->_bitmapData, nullptr);
    EXPECT_EQ(image->getWidth(), 0);
    EXPECT_EQ(image->getHeight(), 0);
    EXPECT_EQ(image->getDimensions().width, 0);
  }
  // The canvas is prefilled with a colour no draw here would produce, so any painting at (10, 10)
  // would show; the trace count staying at one shows that drawing a missing image adds no report
  // either.
  Gale::handler->canvas->fillRect({0, 0, 800, 480}, 0xFF102030);
  Gale::graphics->draw(missing, 10, 10);
  Gale::graphics->draw(missing, 10, 10, 0, 4, 4, 0, 0, std::make_shared<Quad>(0, 0, 8, 8));
  EXPECT_EQ(h.canvasPixel(10, 10), 0xFF102030u);
  EXPECT_EQ(h.traceMessages().size(), 1u);
}

TEST_F(Images, DrawHandsItsArgumentsToBitmapWithTheScaleBeforeTheAngle) {
  const auto image = Gale::graphics->newImage("wide.png");
  auto recorder = std::make_shared<RecordingGraphics>();
  // Swapping the module pointer makes the image's own draw land in the recorder, which shows that
  // image->draw goes through Gale::graphics.
  Gale::graphics = recorder;
  const auto quad = std::make_shared<Quad>();
  // Arguments are x, y, angle, sx, sy, ox, oy; bitmap() receives x, y, sx, sy, angle, ox, oy, so
  // 0.5 moves from third place to fifth.
  image->draw(10, 20, 0.5, 2, 3, 4, 5, quad);
  recorder->draw(image, 7, 8);  // the module's draw fills in its defaults
  ASSERT_EQ(recorder->calls.size(), 2u);
  const auto& c = recorder->calls[0];
  EXPECT_EQ(c.bitmap, image->_bitmapData.get());
  EXPECT_EQ(std::vector<double>({c.x, c.y, c.sx, c.sy, c.r, c.ox, c.oy}),
            std::vector<double>({10, 20, 2, 3, 0.5, 4, 5}));
  EXPECT_EQ(c.quad, quad.get());
  const auto& d = recorder->calls[1];
  EXPECT_EQ(std::vector<double>({d.x, d.y, d.sx, d.sy, d.r, d.ox, d.oy}),
            std::vector<double>({7, 8, 1, 1, 0, 0, 0}));
  EXPECT_EQ(d.quad, nullptr);
}

// Shared by setPixel and getPixel for any x outside 0..w-1 or y outside 0..h-1.
constexpr const char* kRange = "The X and Y must be in range of [0, w - 1 or h - 1]";

TEST_F(Images, ImageDataStartsOpaqueWhiteAndWritesOnlyInsideItself) {
  const auto data = Gale::image->newImageData(4, 4);
  EXPECT_EQ(data->type(), "gale2d.utils.ImageData");
  EXPECT_EQ(data->getDimensions().width, 4);
  EXPECT_EQ(data->getDimensions().height, 4);
  // getPixel32 reads as 0xAARRGGBB, so a fresh pixel is opaque white.
  EXPECT_EQ(data->_bitmapData->getPixel32(2, 2), 0xFFFFFFFFu);

  data->setPixel(3, 3, 10, 20, 30, 255);
  // Red 10, green 20 and blue 30 become 0x0A, 0x14 and 0x1E after the 0xFF alpha.
  EXPECT_EQ(data->_bitmapData->getPixel32(3, 3), 0xFF0A141Eu);
  EXPECT_TRUE(h.traceMessages().empty());

  struct {
    int x, y;
  } outside[] = {{4, 0}, {0, 4}, {-1, 0}, {0, -1}};
  for (const auto& p : outside) {
    data->setPixel(p.x, p.y, 0, 0, 0, 0);
    EXPECT_EQ(data->getPixel(p.x, p.y), nullptr);
  }
  // Each of the four points reports once from setPixel and once from getPixel, giving eight lines.
  EXPECT_EQ(h.traceMessages(), std::vector<std::string>(8, kRange));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      if (x != 3 || y != 3) {
        EXPECT_EQ(data->_bitmapData->getPixel32(x, y), 0xFFFFFFFFu);
      }
}

TEST_F(Images, TheRangeReportReachesTheErrorHandlerBeforeTheTrace) {
  const auto data = Gale::image->newImageData(2, 2);
  std::vector<std::string> seen;
  Gale::errhand = [&](const std::string& m) {
    seen.push_back(m);
    // The trace is still empty while the handler runs, so the error handler is called first and
    // the trace line is written after it returns.
    EXPECT_TRUE(h.traces().empty());
  };
  data->setPixel(2, 0, 1, 2, 3, 4);
  EXPECT_EQ(seen, std::vector<std::string>{kRange});
  EXPECT_EQ(h.traceMessages(), std::vector<std::string>{kRange});
}

TEST_F(Images, ImageDataReadsAndMapsItsPixels) {
  const auto data = Gale::image->newImageData(3, 2);
  data->setPixel(1, 0, 255, 128, 0, 255);
  const auto pixel = data->getPixel(1, 0);
  ASSERT_NE(pixel, nullptr);
  EXPECT_EQ(pixel->r, 255);
  EXPECT_EQ(pixel->g, 128);
  EXPECT_EQ(pixel->b, 0);
  EXPECT_EQ(pixel->a, 255);
  // Comparing pointers: a second read of the same pixel yields a distinct record.
  EXPECT_NE(data->getPixel(1, 0), pixel) << "a new record each time";

  std::vector<std::pair<int, int>> visited;
  data->mapPixel([&](std::int32_t x, std::int32_t y, const gale2d::Color& c) {
    visited.emplace_back(x, y);
    return gale2d::Color{255 - c.r, 300, -4, c.a};  // out-of-range components are limited
  });
  // Visiting goes row by row, with x running fastest and then y.
  EXPECT_EQ(visited, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}));
  // Pixel (1, 0) held red 255, so 255 - 255 gives 0; green 300 is limited to 255, blue -4 to 0,
  // and alpha 255 stays, giving 0xFF00FF00. The untouched white pixel (0, 1) ends the same way.
  EXPECT_EQ(data->_bitmapData->getPixel32(1, 0), 0xFF00FF00u);
  EXPECT_EQ(data->_bitmapData->getPixel32(0, 1), 0xFF00FF00u);
}

}  // namespace
