// The canvas paints of one frame, kept until the frame ends and painted only when they differ from the
// last frame's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "kit/display/BitmapData.hpp"
#include "kit/display/BlendMode.hpp"
#include "kit/display/Graphics.hpp"
#include "kit/display/PendingPaints.hpp"
#include "kit/display/Sprite.hpp"
#include "kit/geom/ColorTransform.hpp"
#include "kit/geom/Matrix.hpp"
#include "kit/geom/Rectangle.hpp"
#include "kit/text/TextField.hpp"

namespace gale2d {

// A game repaints its whole picture every frame, yet most frames of a dialogue or a duel repeat the last
// one exactly. The graphics module's paints wait here until the frame ends. A frame that clears the canvas
// and then repeats the last frame's paints, from the same pictures in the same states, onto a canvas
// nothing else has touched since, leaves the canvas as it is; any other frame is painted in full.
// Every picture a waiting paint reads (a picture's source, the sheets of a shape's tiles) has its paints
// pending with the canvas: whatever next uses one of them first has the waiting paints painted, in order,
// and a waiting text keeps the faces its family names found when it was printed. A paint into or from a
// picture with a Writer open is painted at once, so that it lands before the writes called after it. The
// pixels anyone sees are those of painting at once.
class FramePaints final : public kit::display::PendingPaints {
 public:
  using Canvas = std::shared_ptr<kit::display::BitmapData>;

  FramePaints() = default;
  FramePaints(const FramePaints&) = delete;
  FramePaints& operator=(const FramePaints&) = delete;
  ~FramePaints();

  // The whole canvas filled with `argb`, made opaque.
  void clear(const Canvas& canvas, std::uint32_t argb);
  // The vector layer as it is now, painted as a display object with no transform.
  void shape(const Canvas& canvas, const kit::display::Graphics& layer);
  void picture(const Canvas& canvas, const std::shared_ptr<kit::display::BitmapData>& source,
               const kit::geom::Matrix& matrix, const kit::geom::ColorTransform& tint,
               std::optional<kit::display::BlendMode> blend, std::optional<kit::geom::Rectangle> clip);
  // The field's text as it is now.
  void text(const Canvas& canvas, const kit::text::TextField& field, const kit::geom::Matrix& matrix);

  // The frame is over: its paints are painted, unless the canvas already holds them.
  void endFrame();
  // Paints what waits, now.
  void settle() override;

 private:
  struct Paint {
    enum class Kind : std::uint8_t { CLEAR, SHAPE, PICTURE, TEXT };
    Kind kind = Kind::CLEAR;
    std::uint32_t argb = 0;
    std::shared_ptr<const kit::display::Sprite> shape;
    std::shared_ptr<kit::display::BitmapData> source;
    std::uint64_t sourceVersion = 0;
    std::vector<std::shared_ptr<const kit::display::BitmapData>> sheets;  // what the shape's tiles read
    kit::geom::Matrix matrix;
    kit::geom::ColorTransform tint;
    std::optional<kit::display::BlendMode> blend;
    std::optional<kit::geom::Rectangle> clip;
    std::shared_ptr<const kit::text::TextField> text;
  };

  // The last frame's paint in this one's place, when it is of `kind`.
  const Paint* counterpart(Paint::Kind kind) const;
  void add(const Canvas& canvas, Paint paint);
  void paint(const Paint& p) const;
  // Lets go of the canvas and the pictures the waiting paints involve.
  void release();
  void paintWaiting();

  Canvas canvas_;
  std::vector<Paint> frame_;       // this frame's paints so far
  std::size_t waiting_ = 0;        // how many of them, at the end, are not painted yet
  bool paintedEarly_ = false;      // some were painted before the frame ended
  bool same_ = true;               // all of them so far are the last frame's, in order
  std::vector<Paint> last_;        // the last frame's, when the canvas holds exactly them
  std::uint64_t lastVersion_ = 0;  // the canvas's version once it held them
};

}  // namespace gale2d
