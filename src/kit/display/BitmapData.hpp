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
namespace kit::utils {
class RegularFile;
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
  // for a picture of more than `maxPixels` (never more than kMaxLoadedPixels), or when there is no
  // memory to hold it.
  static std::shared_ptr<BitmapData> load(const std::string& path, std::int64_t maxPixels = kMaxLoadedPixels);
  // The same from a file already opened, read from its start whatever was read of it before.
  static std::shared_ptr<BitmapData> load(utils::RegularFile& file,
                                          std::int64_t maxPixels = kMaxLoadedPixels);
  // The pixels of the picture a PNG file's header declares, when `load` would decode one that large;
  // none for a file that cannot be read, holds no PNG or a picture past kMaxSide or kMaxLoadedPixels.
  static std::optional<std::int64_t> loadablePixels(const std::string& path);
  static std::optional<std::int64_t> loadablePixels(utils::RegularFile& file);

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

  // Painting other than by the operations above.
  class Writer;

  // The pixels as they stand, premultiplied, rows stride() pixels apart; anything pending that involves
  // the picture is painted first. Writing goes through a Writer.
  const std::uint32_t* pixels() const;
  int stride() const;  // in pixels
  // Makes the picture the source of `cr`'s next paint, its top-left at user (x, y), as
  // cairo_set_source_surface does; anything pending is painted first.
  void setAsSource(cairo_t* cr, double x = 0, double y = 0) const;
  // Whether `surface` holds this picture's pixels: a painter must not read a picture it paints into.
  bool backs(const cairo_surface_t* surface) const { return surface == surface_.get(); }

  // A stamp that changes with the pixels, so that a painter can tell a picture from what it painted
  // before: no two pictures, nor two states of one, ever share a stamp. Every painting operation, and
  // every Writer as it closes, takes a new one, whether or not a pixel turned out different.
  std::uint64_t version() const { return version_; }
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

  int width_;
  int height_;
  bool transparent_;
  SurfacePtr surface_;
  std::uint64_t version_ = 0;
  mutable PendingPaints* pending_ = nullptr;
};

// Paints into a picture other than through its operations, with cairo or pixel by pixel: the one way to
// write its pixels. Opening one paints anything pending that involves the picture, so the new pixels go
// over what its earlier paints made; closing it gives the picture a new version, so that no painter takes
// the new pixels for ones it painted before. What it hands out is for use while it is open.
class BitmapData::Writer {
 public:
  explicit Writer(BitmapData& picture) : picture_(picture) { picture.settle(); }
  ~Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  const BitmapData& picture() const { return picture_; }
  // For cairo to paint into.
  cairo_surface_t* surface() const { return picture_.surface_.get(); }
  // For writing pixels directly, premultiplied, rows stride() pixels apart: cairo is told of them at the
  // close.
  std::uint32_t* pixels();
  int stride() const { return picture_.stride(); }

 private:
  BitmapData& picture_;
  bool wroteDirectly_ = false;
};

// Converts between straight 0xAARRGGBB and cairo's premultiplied storage.
std::uint32_t premultiply(std::uint32_t argb);
std::uint32_t unpremultiply(std::uint32_t pixel);

}  // namespace kit::display
