// A TrueType face read from a file and registered under its family name, so that text finds it by name.
#pragma once

#include <memory>
#include <string>

#include "kit/display/CairoHandles.hpp"
#include "kit/utils/RegularFile.hpp"

namespace kit::text {

class Font {
 public:
  // None when the file cannot be read or is not a font. A face read later under the same family name
  // replaces the earlier one in the registry.
  static std::shared_ptr<Font> fromFile(const std::string& path);
  // The same from a file already opened. The face reads its glyphs from it as text needs them, so it
  // keeps the file.
  static std::shared_ptr<Font> fromFile(utils::RegularFile file);
  // A face registered earlier under `fontName`, or none.
  static std::shared_ptr<Font> byName(const std::string& fontName);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The face's family name, e.g. "DejaVu Sans".
  std::string fontName;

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
};

}  // namespace kit::text
