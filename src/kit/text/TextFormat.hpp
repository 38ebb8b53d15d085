// Character and paragraph properties of text; a property left unset takes the value already in force.
#pragma once

#include <optional>
#include <string>

#include "kit/text/TextFormatAlign.hpp"

namespace kit::text {

class TextFormat {
 public:
  TextFormat() = default;
  explicit TextFormat(std::optional<std::string> font, std::optional<double> size = std::nullopt,
                      std::optional<TextFormatAlign> align = std::nullopt);

  // The family name a face was registered under (kit::text::Font::fontName).
  std::optional<std::string> font;
  // In pixels.
  std::optional<double> size;
  std::optional<TextFormatAlign> align;

  // Takes over every property that `other` sets; the others keep their values.
  void merge(const TextFormat& other);

  bool operator==(const TextFormat&) const = default;
};

}  // namespace kit::text
