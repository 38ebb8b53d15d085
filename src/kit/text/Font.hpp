// A TrueType face read from a file and registered under its family name, so that text finds it by name.
#pragma once

#include <memory>
#include <string>

namespace kit::text {

class Font {
 public:
  // None when the file cannot be read or is not a font.
  static std::shared_ptr<Font> fromFile(const std::string& path);
  // A face registered earlier under `fontName`, or none.
  static std::shared_ptr<Font> byName(const std::string& fontName);

  ~Font();

  std::string fontName;

  struct Impl;
  const Impl& impl() const { return *impl_; }

 private:
  Font() = default;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kit::text
