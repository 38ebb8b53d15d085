// A display object with a vector layer drawn below its children.
#pragma once

#include <memory>

#include "kit/display/DisplayObject.hpp"
#include "kit/display/Graphics.hpp"

namespace kit::display {

class Sprite : public DisplayObject {
 public:
  const std::shared_ptr<Graphics> graphics = std::make_shared<Graphics>();

 protected:
  // Final: the stage's composite relies on a sprite painting its vector layer and nothing else.
  void renderContent(cairo_t* cr) const final { graphics->render(cr); }
};

}  // namespace kit::display
