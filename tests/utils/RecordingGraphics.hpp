// A graphics module that notes every call the game's drawing makes of it, in order, and paints nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gale2d/Gale.hpp"
#include "gale2d/utils/GaleGraphics.hpp"

namespace testgame {

class RecordingGraphics : public gale2d::utils::GaleGraphics {
 public:
  struct Draw {
    std::shared_ptr<gale2d::utils::Drawable> what;
    double x, y, r, sx, sy, ox, oy;
    std::shared_ptr<gale2d::utils::Quad> quad;
    // The alpha of the drawing colour at the time.
    double alpha;
  };
  struct Print {
    std::string text;
    double x, y, r, sx, sy, ox, oy;
  };
  struct Rect {
    std::string mode;
    double x, y, w, h;
  };

  // Puts a recorder in place of the framework's graphics module; answers it.
  static std::shared_ptr<RecordingGraphics> install() {
    auto recorder = std::make_shared<RecordingGraphics>();
    gale2d::Gale::graphics = recorder;
    return recorder;
  }

  void draw(const std::shared_ptr<gale2d::utils::Drawable>& drawable, double x, double y, double r, double sx,
            double sy, double ox, double oy, const std::shared_ptr<gale2d::utils::Quad>& quad) override {
    draws.push_back({drawable, x, y, r, sx, sy, ox, oy, quad, alpha});
  }
  void print(const std::string& text, double x, double y, double r, double sx, double sy, double ox,
             double oy) override {
    prints.push_back({text, x, y, r, sx, sy, ox, oy});
  }
  void rectangle(const std::string& mode, double x, double y, double w, double h) override {
    rects.push_back({mode, x, y, w, h});
  }
  void setColor(double r, double g, double b, double a) override {
    GaleGraphics::setColor(r, g, b, a);
    alpha = _colorTransform.alphaMultiplier * 255;
  }
  void clearLog() {
    draws.clear();
    prints.clear();
    rects.clear();
  }
  // The draws of one picture, in order.
  std::vector<Draw> drawsOf(const std::shared_ptr<gale2d::utils::Drawable>& what) const {
    std::vector<Draw> out;
    for (const auto& d : draws) {
      if (d.what == what) out.push_back(d);
    }
    return out;
  }

  std::vector<Draw> draws;
  std::vector<Print> prints;
  std::vector<Rect> rects;
  double alpha = 255;
};

}  // namespace testgame
