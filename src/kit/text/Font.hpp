// A TrueType face read from a file and registered under its family name, so that text finds it by name.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "kit/display/CairoHandles.hpp"
#include "kit/utils/RegularFile.hpp"

namespace kit::text {

// What one face takes, and may take, of memory (in Font.cpp).
struct FaceMemory;

class Font {
 public:
  // The most memory FreeType may take for one face, its own library included. FreeType reads some tables
  // and each glyph's outline whole, at whatever length the file claims for them, and a file can claim a
  // gigabyte in a hole that takes nothing on disk. The game's face takes about 80 KB.
  static constexpr std::size_t kMaxBytes = 4u << 20;

  // None when the file cannot be read, is not a font or would take more than kMaxBytes. A face read later
  // under the same family name replaces the earlier one in the registry.
  static std::shared_ptr<Font> fromFile(const std::string& path);
  // The same from a file already opened, FreeType allowed `maxBytes` for the face. The face reads its
  // glyphs from it as text needs them, so it keeps the file. A face that asks for more while it is read
  // and readied to draw is refused, and `asked` (when given) gets what it would then have held;
  // otherwise it is left alone. Later, text that holds a glyph that would take more is not drawn.
  static std::shared_ptr<Font> fromFile(utils::RegularFile file, std::size_t maxBytes = kMaxBytes,
                                        std::size_t* asked = nullptr);
  // A face registered earlier under `fontName`, or none.
  static std::shared_ptr<Font> byName(const std::string& fontName);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The face's family name, e.g. "DejaVu Sans".
  std::string fontName;

  // The most the face may take, which counts as taken for as long as anything holds the face: cairo may
  // hold it in its caches after the font is gone.
  std::size_t heldBytes() const;
  // What it takes now.
  std::size_t usedBytes() const;
  // Expires once the face's memory is given back, the font and cairo's last hold on the face both gone.
  std::weak_ptr<const void> memory() const;

  // What painting needs to set this face on a cairo context.
  struct Impl {
    // One reference held for the font's lifetime; the FreeType face behind it stays alive for as long
    // as cairo holds any reference (cairo keeps faces in caches of its own).
    cairo_font_face_t* face = nullptr;
    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl();
  };
  const Impl& impl() const { return *impl_; }

 private:
  Font() = default;
  std::unique_ptr<Impl> impl_;
  std::shared_ptr<const FaceMemory> memory_;
};

}  // namespace kit::text
