// Shows a picture 1:1 at its origin; without a picture it shows nothing.
#pragma once

#include <memory>
#include <string>

#include "kit/display/BitmapData.hpp"
#include "kit/display/DisplayObject.hpp"

namespace kit::display {

enum class PixelSnapping { NEVER, AUTO, ALWAYS };

class Bitmap : public DisplayObject {
 public:
  explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, PixelSnapping snapping = PixelSnapping::AUTO,
                  bool smoothing = false)
      : bitmapData(std::move(data)), pixelSnapping(snapping), smoothing(smoothing) {}

  std::shared_ptr<BitmapData> bitmapData;
  PixelSnapping pixelSnapping;
  bool smoothing;

 protected:
  // Final: the stage's composite relies on a bitmap painting its picture and nothing else.
  void renderContent(cairo_t* cr) const final;
};

}  // namespace kit::display
