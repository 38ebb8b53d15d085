// Combining text formats.
#include "kit/text/TextFormat.hpp"

namespace kit::text {

// Takes `font` by value and moves it in, so a caller passing a temporary std::string hands it over
// without a second copy.
TextFormat::TextFormat(std::optional<std::string> font, std::optional<double> size,
                       std::optional<TextFormatAlign> align)
    : font(std::move(font)), size(size), align(align) {}

// Only properties `other` sets are copied, so merging an empty format changes nothing, and where
// both set a property the order of merging decides which value wins.
void TextFormat::merge(const TextFormat& other) {
  if (other.font) font = other.font;
  if (other.size) size = other.size;
  if (other.align) align = other.align;
}

}  // namespace kit::text
