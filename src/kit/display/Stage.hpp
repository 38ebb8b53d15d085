// The root of the display list: the window's drawable area, its pointer and its modes.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/display/DisplayObject.hpp"

namespace kit::display {

class BitmapData;

enum class StageAlign { TOP, BOTTOM, LEFT, RIGHT, TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT };
enum class StageScaleMode { EXACT_FIT, NO_BORDER, NO_SCALE, SHOW_ALL };
enum class StageDisplayState { NORMAL, FULL_SCREEN, FULL_SCREEN_INTERACTIVE };

class Stage : public DisplayObject {
 public:
  Stage(int width, int height, std::uint32_t color, double frameRate)
      : stageWidth(width), stageHeight(height), color(color), frameRate(frameRate) {}

  Stage* stage() const override { return const_cast<Stage*>(this); }

  int stageWidth;
  int stageHeight;
  double mouseX = 0;
  double mouseY = 0;
  std::uint32_t color;
  double frameRate;
  StageAlign align = StageAlign::TOP_LEFT;
  StageScaleMode scaleMode = StageScaleMode::NO_SCALE;

  StageDisplayState displayState() const { return displayState_; }
  // Switches the real window; the size changes show up in stageWidth/stageHeight at once.
  void setDisplayState(StageDisplayState state);

  // Paints the stage colour and the whole display list into `cr`.
  void composite(cairo_t* cr) const;
  // The same into the whole of `screen`, leaving it alone when that would paint the pixels it already
  // holds: the same pictures in the same states and places as the last time, onto the screen as it was
  // left then.
  void composite(BitmapData& screen);

 private:
  // The composite by the pixel loops, when everything on the stage is pictures on whole pixels and
  // filled rectangles on whole pixels; false, having painted nothing, otherwise.
  bool compositeDirectly(cairo_t* cr) const;

  StageDisplayState displayState_ = StageDisplayState::NORMAL;
  // What the last composite onto a screen painted from, and the screen's version once it had.
  std::vector<std::uint64_t> shown_;
  std::uint64_t shownVersion_ = 0;
};

}  // namespace kit::display
