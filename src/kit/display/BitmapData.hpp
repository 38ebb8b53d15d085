// A picture in memory: a cairo ARGB32 image surface; colours at this API are straight 0xAARRGGBB.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/display/BlendMode.hpp"
#include "kit/display/CairoHandles.hpp"
#include "kit/display/PendingPaints.hpp"
#include "kit/geom/ColorTransform.hpp"
#include "kit/geom/Matrix.hpp"
#include "kit/geom/Point.hpp"
#include "kit/geom/Rectangle.hpp"

namespace kit::text {
class TextField;
}

namespace kit::display {

class DisplayObject;

class BitmapData {
 public:
  // Cairo holds no picture wider or taller than this.
  static constexpr int kMaxSide = 32767;
  // The most pixels `load` decodes. The game's largest picture is 200 x 120; a small file can claim a
  // picture of gigabytes, and is refused from its header, before anything is allocated.
  static constexpr std::int64_t kMaxLoadedPixels = std::int64_t{4096} * 4096;

  // Negative sizes count as 0: a zero-area picture is valid, holds nothing and ignores every paint.
  // A side above kMaxSide is cut to it; a picture there is no memory for is made with zero area.
  BitmapData(int width, int height, bool transparent = true, std::uint32_t fillColor = 0xFFFFFFFF);
  BitmapData(const BitmapData&) = delete;
  BitmapData& operator=(const BitmapData&) = delete;

  // Decodes a PNG (any colour type) from a path relative to the working directory; none on failure,
  // for a picture of more than kMaxLoadedPixels, or when there is no memory to hold it.
  static std::shared_ptr<BitmapData> load(const std::string& path);

  int width() const { return width_; }
  int height() const { return height_; }
  geom::Rectangle rect() const { return {0, 0, double(width_), double(height_)}; }
  bool transparent() const { return transparent_; }

  // Replaces the pixels of `r` (clipped to the picture) with `argb`, no blending.
  void fillRect(const geom::Rectangle& r, std::uint32_t argb);
  // Replaces the pixels at `dest` with those of `sourceRect` in `source`, alpha included.
  void copyPixels(const BitmapData& source, const geom::Rectangle& sourceRect, const geom::Point& dest);
  void setPixel32(int x, int y, std::uint32_t argb);
  std::uint32_t getPixel32(int x, int y) const;

  // Paints a picture through `matrix`, colour transform, blend mode and canvas-space clip.
  // Images are sampled nearest-neighbour unless `smoothing` is asked for.
  void draw(const BitmapData& source, const geom::Matrix* matrix = nullptr,
            const geom::ColorTransform* colorTransform = nullptr,
            std::optional<BlendMode> blendMode = std::nullopt, const geom::Rectangle* clipRect = nullptr,
            bool smoothing = false);
  // Paints a display object's own content and children, in its local space, through `matrix`.
  void draw(const DisplayObject& source, const geom::Matrix* matrix = nullptr);
  // Paints a text field's laid-out text, top-left at its local (0, 0), through `matrix`.
  void draw(const text::TextField& source, const geom::Matrix* matrix = nullptr);

  // Kit-internal access for painting and presenting.
  cairo_surface_t* surface() const {
    settle();
    return surface_.get();
  }
  const std::uint32_t* pixels() const;
  int stride() const;  // in pixels

  // A stamp that changes with the pixels, so that a painter can tell a picture from what it painted
  // before: no two pictures, nor two states of one, ever share a stamp. Every painting operation takes a
  // new one, whether or not a pixel turned out different.
  std::uint64_t version() const { return version_; }
  // For painting done through surface() instead of the operations here.
  void markChanged() { version_ = newVersion(); }
  // Paints kept elsewhere that involve this picture; they are painted before its pixels are next used.
  // Another keeper's paints are painted first.
  void setPending(PendingPaints* paints) const;
  // `paints` lets go of the picture, if it still holds it.
  void dropPending(const PendingPaints* paints) const {
    if (pending_ == paints) pending_ = nullptr;
  }

 private:
  void settle() const {
    if (!pending_) return;
    PendingPaints* paints = pending_;
    pending_ = nullptr;
    paints->settle();
  }
  static std::uint64_t newVersion();
  // Before every operation that writes pixels.
  void changing() {
    settle();
    version_ = newVersion();
  }
  std::uint32_t* mutablePixels();

  int width_;
  int height_;
  bool transparent_;
  SurfacePtr surface_;
  std::uint64_t version_ = 0;
  mutable PendingPaints* pending_ = nullptr;
};

// Converts between straight 0xAARRGGBB and cairo's premultiplied storage.
std::uint32_t premultiply(std::uint32_t argb);
std::uint32_t unpremultiply(std::uint32_t pixel);

}  // namespace kit::display
