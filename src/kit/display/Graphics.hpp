// A sprite's vector layer: a recorded list of drawing commands, replayed into any cairo target.
#pragma once

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "kit/display/CairoHandles.hpp"

namespace kit::display {

class BitmapData;
class TileRun;

class Graphics {
 public:
  void clear() { commands_.clear(); }
  void lineStyle(double thickness, std::uint32_t color = 0, double alpha = 1);
  void beginFill(std::uint32_t color, double alpha = 1);
  void endFill();
  void drawRect(double x, double y, double width, double height);
  void drawCircle(double x, double y, double radius);
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  // A run of tiles recorded by Tilesheet::drawTiles, painted in its place among the other commands.
  void drawTileRun(std::shared_ptr<const TileRun> run);

  bool empty() const { return commands_.empty(); }
  // Whether this layer paints what `other` paints: the same commands in the same order, and no tiles,
  // as the pixels a tile run reads from its sheet's bitmap are not among the commands.
  bool paintsLike(const Graphics& other) const;
  // Replays the commands into `cr` in its current user space.
  void render(cairo_t* cr) const;
  // The pictures the layer's tiles read from as it is replayed, in order (a picture may come twice).
  std::vector<std::shared_ptr<const BitmapData>> pictures() const;

  // A rectangle filled with a colour of straight channels and opacity, all 0..1.
  struct FilledRectangle {
    double x, y, width, height;
    double red, green, blue, alpha;
  };
  // What render paints, when that is only filled rectangles (or nothing): they are added to `out` in the
  // order painted. False when the layer strokes, fills any other shape or holds tiles.
  bool filledRectangles(std::vector<FilledRectangle>& out) const;

 private:
  class Replay;

  struct LineStyle {
    double thickness;
    std::uint32_t color;
    double alpha;
    bool operator==(const LineStyle&) const = default;
  };
  struct BeginFill {
    std::uint32_t color;
    double alpha;
    bool operator==(const BeginFill&) const = default;
  };
  struct EndFill {
    bool operator==(const EndFill&) const = default;
  };
  struct Rect {
    double x, y, w, h;
    bool operator==(const Rect&) const = default;
  };
  struct Circle {
    double x, y, r;
    bool operator==(const Circle&) const = default;
  };
  struct MoveTo {
    double x, y;
    bool operator==(const MoveTo&) const = default;
  };
  struct LineTo {
    double x, y;
    bool operator==(const LineTo&) const = default;
  };
  struct Tiles {
    std::shared_ptr<const TileRun> run;
    // The same run may paint otherwise once its bitmap changes: paintsLike never trusts this alone.
    bool operator==(const Tiles&) const = default;
  };
  using Command = std::variant<LineStyle, BeginFill, EndFill, Rect, Circle, MoveTo, LineTo, Tiles>;

  std::vector<Command> commands_;
};

}  // namespace kit::display
