// A picture in memory: a cairo ARGB32 image surface; colours at this API are straight 0xAARRGGBB.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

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

// Knows its shared owners, so that a write can keep it alive whatever its work lets go of.
class BitmapData : public std::enable_shared_from_this<BitmapData> {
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

  // Painting other than by the operations above: `work` is called with a Writer on the picture, which
  // lives only for the call. Writes opened inside it on the same picture (its own operations, a paint
  // that cannot wait) go in where they are called. A picture a shared_ptr owns lives to the end of the
  // call even when the work lets go of its last owner; one owned otherwise (on the stack, by a
  // unique_ptr) is its owner's to keep until the call returns.
  class Writer;
  template <class Work>
  void write(Work&& work);

  // The pixels as they stand, premultiplied, rows stride() pixels apart; anything pending that involves
  // the picture is painted first. Writing goes through a Writer.
  const std::uint32_t* pixels() const;
  int stride() const;  // in pixels
  // Makes the picture the source of `cr`'s next paint, its top-left at user (x, y), as
  // cairo_set_source_surface does; anything pending is painted first.
  void setAsSource(cairo_t* cr, double x = 0, double y = 0) const;
  // Whether `surface` holds this picture's pixels: a painter must not read a picture it paints into.
  bool backs(const cairo_surface_t* surface) const { return surface == surface_.get(); }

  // A version that changes with the pixels, so that a painter can tell a picture from what it painted
  // before: no two pictures, nor two states of one, ever share a version. Every painting operation, and
  // every Writer as it closes, takes a new one, whether or not a pixel turned out different. While a
  // Writer is open the pixels may change at any moment, so each call then answers a new one.
  std::uint64_t version() const { return writers_ > 0 ? newVersionOf(*this) : version_; }
  // Paints kept elsewhere that involve this picture; they are painted before its pixels are next used.
  // Another keeper's paints are painted first. False, and nothing kept, while a Writer is open on the
  // picture: the keeper paints them now, or they would land after writes called later.
  bool setPending(PendingPaints* paints) const;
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
  static std::uint64_t newVersionOf(const BitmapData& picture) { return picture.version_ = newVersion(); }

  int width_;
  int height_;
  bool transparent_;
  SurfacePtr surface_;
  mutable std::uint64_t version_ = 0;
  mutable PendingPaints* pending_ = nullptr;
  int writers_ = 0;         // Writers open on the picture
  bool handedOut_ = false;  // an open Writer gave out the pixels, so cairo must be told they changed
};

// Paints into a picture other than through its operations, with cairo or pixel by pixel: the one way to
// write its pixels. Only `BitmapData::write` makes one, for the length of its call, which keeps a
// shared-owned picture alive until the Writer has closed; none can be kept, copied or moved. Opening one
// paints anything pending that involves the picture, so the new pixels go over what its earlier paints made;
// while it is open the picture keeps no paints waiting, so a paint called now lands before the writes called
// after it; closing it gives the picture a new version, so that no painter takes the new pixels for ones it
// painted before. Reading the picture while it is open gives its pixels as they stand. What it hands out is
// for use while it is open.
class BitmapData::Writer {
 public:
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  const BitmapData& picture() const { return picture_; }
  // For cairo to paint into.
  cairo_surface_t* surface() const;
  // For writing pixels directly, premultiplied, rows stride() pixels apart: cairo is told of them before
  // it next paints into or from the picture, and at the close.
  std::uint32_t* pixels();
  int stride() const { return picture_.stride(); }

 private:
  friend class BitmapData;
  explicit Writer(BitmapData& picture);
  ~Writer();

  BitmapData& picture_;
};

template <class Work>
void BitmapData::write(Work&& work) {
  // An owner kept until the Writer has closed, which touches the picture. A Writer opened inside another
  // is covered by the outer call's owner, so only the outermost takes one.
  const std::shared_ptr<BitmapData> alive = writers_ == 0 ? weak_from_this().lock() : nullptr;
  Writer out(*this);
  std::forward<Work>(work)(out);
}

// Converts between straight 0xAARRGGBB and cairo's premultiplied storage.
std::uint32_t premultiply(std::uint32_t argb);
std::uint32_t unpremultiply(std::uint32_t pixel);

}  // namespace kit::display
