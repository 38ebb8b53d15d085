// Escaping and cutting names for trace lines: a name of a megabyte would otherwise make a line of one.
#include "kit/utils/ShownName.hpp"

#include <cstdint>

namespace kit::utils {

namespace {

// The character whose UTF-8 form starts at `at`, and the bytes it takes; none (0 bytes) where no valid
// form starts there: a stray continuation byte, a lead byte without its continuations, an overlong
// form, a surrogate or a value past U+10FFFF.
struct Decoded {
  char32_t character = 0;
  std::size_t bytes = 0;
};

Decoded decode(std::string_view text, std::size_t at) {
  const auto lead = std::uint8_t(text[at]);
  if (lead < 0x80) return {lead, 1};
  std::size_t bytes;
  char32_t character;
  if (lead >= 0xC2 && lead <= 0xDF) {
    bytes = 2;
    character = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    bytes = 3;
    character = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    bytes = 4;
    character = lead & 0x07;
  } else {
    return {};
  }
  if (at + bytes > text.size()) return {};
  for (std::size_t i = 1; i < bytes; ++i) {
    const auto next = std::uint8_t(text[at + i]);
    if ((next & 0xC0) != 0x80) return {};
    character = character << 6 | (next & 0x3F);
  }
  static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (character < kShortest[bytes] || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
    return {};
  return {character, bytes};
}

// Characters a terminal acts on or that change how the rest of the line reads without showing
// themselves: the C1 controls (0x9B alone starts a terminal command), marks and overrides of the writing
// direction, which can make a name read backwards, and the invisible separators and joiners a name
// could hide behind.
bool hidden(char32_t c) {
  return (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200B || c == 0x200E || c == 0x200F ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF ||
         (c >= 0xFFF9 && c <= 0xFFFB);
}

}  // namespace

std::string shownName(std::string_view name) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  std::size_t shown = 0;
  for (std::size_t at = 0; at < name.size();) {
    const Decoded found = decode(name, at);
    const bool escaped = found.bytes == 0 || found.character < 0x20 || found.character == 0x7F ||
                         found.character == '"' || found.character == '\\' || hidden(found.character);
    // Escaped, a character shows as its bytes, each as \xNN; a byte that begins no character goes alone.
    const std::size_t used = found.bytes == 0 ? 1 : found.bytes;
    const std::size_t width = escaped ? 4 * used : 1;
    // Whole characters and whole escapes only: the cut never leaves half of either.
    if (shown + width > kMaxShownChars) return out + "...";
    if (escaped) {
      for (std::size_t i = 0; i < used; ++i) {
        const auto byte = std::uint8_t(name[at + i]);
        out += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
      }
    } else {
      out.append(name.substr(at, used));
    }
    shown += width;
    at += used;
  }
  return out;
}

}  // namespace kit::utils
