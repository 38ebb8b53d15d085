// Decoding PNG files into bitmaps: whatever the file's colour type, the bitmap is ARGB32.
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "kit/display/BitmapData.hpp"
#include "kit/utils/RegularFile.hpp"

namespace kit::display {

namespace {

// The signature and the header chunk, which comes first: its length, its name, the width and the height.
constexpr std::size_t kHeadBytes = 24;
// libpng asks for a few bytes at a time; the file is read in pieces this large instead.
constexpr std::size_t kReadBytes = 1 << 16;

// Feeds cairo the file from its start.
struct PngSource {
  explicit PngSource(utils::RegularFile& from) : file(from), buffer(kReadBytes) {}

  utils::RegularFile& file;
  std::vector<unsigned char> buffer;
  std::uint64_t next = 0;  // where the file's next piece starts
  std::size_t used = 0, filled = 0;

  static cairo_status_t read(void* closure, unsigned char* out, unsigned int length) {
    auto* self = static_cast<PngSource*>(closure);
    while (length > 0) {
      if (self->used == self->filled) {
        const long got = self->file.readAt(self->next, self->buffer.data(), self->buffer.size());
        if (got <= 0) return CAIRO_STATUS_READ_ERROR;
        self->next += std::uint64_t(got);
        self->filled = std::size_t(got);
        self->used = 0;
      }
      const std::size_t step = std::min<std::size_t>(length, self->filled - self->used);
      std::memcpy(out, self->buffer.data() + self->used, step);
      self->used += step;
      out += step;
      length -= unsigned(step);
    }
    return CAIRO_STATUS_SUCCESS;
  }
};

std::uint32_t be32(const unsigned char* at) {
  return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 | at[3];
}

// The pixels of the picture, when the header is a PNG's of a picture small enough to decode.
std::optional<std::int64_t> decodablePixels(const unsigned char (&head)[kHeadBytes]) {
  static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (std::memcmp(head, kSignature, sizeof kSignature) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
    return std::nullopt;
  const std::uint32_t width = be32(head + 16), height = be32(head + 20);
  // The sides first: two of 32 bits multiplied do not fit the 63 of a signed count.
  if (width == 0 || height == 0 || width > std::uint32_t(BitmapData::kMaxSide) ||
      height > std::uint32_t(BitmapData::kMaxSide))
    return std::nullopt;
  const std::int64_t pixels = std::int64_t(width) * std::int64_t(height);
  if (pixels > BitmapData::kMaxLoadedPixels) return std::nullopt;
  return pixels;
}

}  // namespace

std::optional<std::int64_t> BitmapData::loadablePixels(const std::string& path) {
  utils::RegularFile file(path);
  return loadablePixels(file);
}

std::optional<std::int64_t> BitmapData::loadablePixels(utils::RegularFile& file) {
  unsigned char head[kHeadBytes];
  if (file.readAt(0, head, kHeadBytes) != long(kHeadBytes)) return std::nullopt;
  return decodablePixels(head);
}

std::shared_ptr<BitmapData> BitmapData::load(const std::string& path, std::int64_t maxPixels) {
  utils::RegularFile file(path);
  return load(file, maxPixels);
}

std::shared_ptr<BitmapData> BitmapData::load(utils::RegularFile& file, std::int64_t maxPixels) {
  // The header says how large a picture the file holds; decoding would allocate all of it at once.
  if (const auto pixels = loadablePixels(file); !pixels || *pixels > maxPixels) return nullptr;
  PngSource source(file);
  // cairo reads through libpng and reports a corrupt or truncated file as an error status.
  SurfacePtr decoded(cairo_image_surface_create_from_png_stream(&PngSource::read, &source));
  if (cairo_surface_status(decoded.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  const int w = cairo_image_surface_get_width(decoded.get());
  const int h = cairo_image_surface_get_height(decoded.get());
  if (w <= 0 || h <= 0) return nullptr;

  // Opaque files come back as RGB24 (and, from newer cairo, deep files as float formats); painting
  // with SOURCE into our own ARGB32 surface turns every one of them into the one format we keep.
  auto bitmap = std::make_shared<BitmapData>(w, h, true, 0);
  if (bitmap->width() != w || bitmap->height() != h) return nullptr;  // no memory for it
  bool painted = false;
  bitmap->write([&](BitmapData::Writer& out) {
    ContextPtr cr(cairo_create(out.surface()));
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr.get(), decoded.get(), 0, 0);
    cairo_paint(cr.get());
    painted = cairo_status(cr.get()) == CAIRO_STATUS_SUCCESS;
  });
  return painted ? bitmap : nullptr;
}

}  // namespace kit::display
