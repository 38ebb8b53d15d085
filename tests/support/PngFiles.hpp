// PNG files of any size made on the spot: all-black pictures whose data is a few bytes per 258 pixels.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace testkit {

inline std::uint32_t pngCrc(std::string_view bytes) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

inline std::string pngBe32(std::uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

inline std::string pngChunk(const std::string& kind, const std::string& data) {
  return pngBe32(std::uint32_t(data.size())) + kind + data + pngBe32(pngCrc(kind + data));
}

// A zlib stream of `count` zero bytes in one block of deflate's fixed codes: a literal zero, then copies
// of 258 bytes from one byte back (13 bits each), then the rest as literals.
inline std::string zlibZeros(std::uint64_t count) {
  std::string out = "\x78\x01";
  std::uint64_t bits = 0;
  int held = 0;
  auto put = [&](std::uint32_t value, int n) {  // least significant bit first
    bits |= std::uint64_t(value) << held;
    held += n;
    while (held >= 8) {
      out.push_back(char(bits & 0xFF));
      bits >>= 8;
      held -= 8;
    }
  };
  // Codes are sent most significant bit first: these are already reversed.
  constexpr std::uint32_t kLiteralZero = 0x0C;  // 00110000
  constexpr std::uint32_t kLength258 = 0xA3;    // 11000101, then distance code 0 in five zero bits
  put(1, 1);                                    // the last block
  put(1, 2);                                    // fixed codes
  std::uint64_t left = count;
  if (left > 0) {
    put(kLiteralZero, 8);
    --left;
  }
  for (; left >= 258; left -= 258) put(kLength258, 13);
  for (; left > 0; --left) put(kLiteralZero, 8);
  put(0, 7);  // end of block
  if (held > 0) put(0, 8 - held);
  // Adler-32 of zeros: the first sum stays 1 and the second grows by 1 a byte.
  out += pngBe32(std::uint32_t((count % 65521) << 16 | 1));
  return out;
}

// An 8-bit grey picture of width x height, every pixel black.
inline std::string blackPngBytes(std::uint32_t width, std::uint32_t height) {
  std::string header = pngBe32(width) + pngBe32(height);
  header += {8, 0, 0, 0, 0};
  std::string file = "\x89PNG\r\n\x1A\n";
  file += pngChunk("IHDR", header);
  // Each row is its filter byte (0, none) and one byte a pixel.
  file += pngChunk("IDAT", zlibZeros(std::uint64_t(height) * (std::uint64_t(width) + 1)));
  file += pngChunk("IEND", "");
  return file;
}

}  // namespace testkit
