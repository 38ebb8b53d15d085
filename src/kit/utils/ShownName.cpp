// Escaping and cutting names for trace lines: a name of a megabyte would otherwise make a line of one.
#include "kit/utils/ShownName.hpp"

#include <cstdint>

namespace kit::utils {

std::string shownName(std::string_view name) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t at = 0; at < name.size();) {
    const auto byte = std::uint8_t(name[at]);
    std::string piece;
    std::size_t used = 1;
    if (byte < 0x20 || byte == 0x7F || byte == '"' || byte == '\\') {
      piece = {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
    } else {
      // A lead byte and the continuation bytes after it go together.
      if (byte >= 0xC0)
        while (at + used < name.size() && (std::uint8_t(name[at + used]) & 0xC0) == 0x80) ++used;
      piece = name.substr(at, used);
    }
    if (out.size() + piece.size() > kMaxShownChars) return out + "...";
    out += piece;
    at += used;
  }
  return out;
}

}  // namespace kit::utils
