// PNG decoding into ARGB bitmaps: every colour type the format has, and files that are no picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kit/display/BitmapData.hpp"
#include "support/TempFolder.hpp"

namespace {

using kit::display::BitmapData;

// Bitwise CRC-32 over the given bytes, as PNG puts after each chunk; 0u - (crc & 1u) is all ones
// when the low bit is set and zero otherwise, so the polynomial is XORed in only on those steps.
std::uint32_t crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Four bytes, most significant first, the order PNG stores lengths, sizes and checksums in.
std::string be32(std::uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

std::string chunk(const std::string& kind, const std::string& data) {
  // A chunk is its data's length, its four-letter kind, the data, then a checksum taken over kind
  // and data only, not over the length.
  return be32(std::uint32_t(data.size())) + kind + data + be32(crc32(kind + data));
}

// A PNG of the given header fields and raw scanlines (each already led by its filter byte 0), its
// image data stored uncompressed so that any colour type can be written by hand.
std::string png(int width, int height, int depth, int colorType, const std::string& scanlines,
                const std::string& palette = {}, const std::string& transparency = {}) {
  std::string zlib = "\x78\x01";
  zlib += '\x01';  // one final stored block
  // The stored block's length field is 16 bits, so scanlines must stay within 65535 bytes; the
  // four bytes are that length and its complement, each low byte first.
  const auto n = std::uint16_t(scanlines.size());
  zlib += {char(n & 0xFF), char(n >> 8), char(~n & 0xFF), char((~n >> 8) & 0xFF)};
  zlib += scanlines;
  // Adler-32 of the uncompressed bytes, written big-endian after them: for scanlines 0, 255 it
  // runs a=1, b=1, then a=256, b=257, giving 0x01010100.
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : scanlines) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  zlib += be32((b << 16) | a);

  std::string header = be32(std::uint32_t(width)) + be32(std::uint32_t(height));
  // Bit depth and colour type, then compression, filter and interlace methods, all three zero.
  header += {char(depth), char(colorType), 0, 0, 0};
  std::string file = "\x89PNG\r\n\x1A\n";
  file += chunk("IHDR", header);
  if (!palette.empty()) file += chunk("PLTE", palette);
  if (!transparency.empty()) file += chunk("tRNS", transparency);
  file += chunk("IDAT", zlib);
  file += chunk("IEND", "");
  return file;
}

std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += char(v);
  return out;
}

struct Decoded {
  const char* what;
  std::string file;
  std::vector<std::uint32_t> pixels;  // the one row, left to right
};

TEST(BitmapDataLoad, EveryColourTypeBecomesStraightArgb) {
  // Each case is a single row, and pixels are expected with straight alpha: the keyed grey pixel
  // comes out 0x00000000, and the 16-bit case keeps each channel's high byte, 0xFFFF giving 0xFF.
  const std::vector<Decoded> cases = {
      {"RGBA", png(2, 1, 8, 6, bytes({0, 255, 0, 0, 255, 0, 0, 255, 128})), {0xFFFF0000, 0x800000FF}},
      {"RGB", png(2, 1, 8, 2, bytes({0, 0, 255, 0, 10, 20, 30})), {0xFF00FF00, 0xFF0A141E}},
      {"paletted with tRNS (the last entry left opaque)",
       png(3, 1, 8, 3, bytes({0, 0, 1, 2}), bytes({255, 0, 0, 0, 255, 0, 0, 0, 255}), bytes({0, 128})),
       {0x00000000, 0x8000FF00, 0xFF0000FF}},
      {"1-bit paletted",
       png(2, 1, 1, 3, bytes({0, 0b10000000}), bytes({0, 0, 0, 255, 255, 255})),
       {0xFFFFFFFF, 0xFF000000}},
      {"grey with a transparent grey value",
       png(2, 1, 8, 0, bytes({0, 0, 255}), {}, bytes({0, 0})),
       {0x00000000, 0xFFFFFFFF}},
      {"grey with alpha", png(1, 1, 8, 4, bytes({0, 255, 128})), {0x80FFFFFF}},
      {"16-bit RGBA", png(1, 1, 16, 6, bytes({0, 255, 255, 0, 0, 0, 0, 255, 255})), {0xFFFF0000}},
  };
  testkit::TempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto bitmap = BitmapData::load(folder.write("picture.png", c.file));
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(bitmap->width(), int(c.pixels.size()));
    ASSERT_EQ(bitmap->height(), 1);
    // Every case expects transparent() to be true, the RGB one without an alpha channel included.
    EXPECT_TRUE(bitmap->transparent());
    for (std::size_t x = 0; x < c.pixels.size(); ++x)
      EXPECT_EQ(bitmap->getPixel32(int(x), 0), c.pixels[x]) << "x = " << x;
  }
}

TEST(BitmapDataLoad, AnswersNoneForAFileThatIsNoWholePicture) {
  // Four rows of 17 bytes each (a filter byte and four RGBA pixels), 68 in all, with the first
  // byte zero.
  const std::string good = png(4, 4, 8, 6, std::string(4 * 17, '\x7F').replace(0, 1, 1, '\0'));
  // A copy of the good file, so the damage below leaves its length and every other byte as they
  // were.
  std::string badCrc = good;
  badCrc[40] ^= 0x55;  // inside the image data, so its chunk's checksum no longer matches
  // A 4 x 4 RGB image needs 4 × (1 + 12) = 52 bytes of rows, but only four are given.
  std::string shortData = png(4, 4, 8, 2, bytes({0, 1, 2, 3}));

  // good.size() - 12 drops exactly the empty IEND chunk: four length bytes, four kind bytes and
  // four checksum bytes.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"empty file", ""},
      {"random bytes", "\x13\x37 this is no picture at all \x00\xFF"},
      {"signature only", good.substr(0, 8)},
      {"cut inside the image data", good.substr(0, good.size() / 2)},
      {"cut before the end chunk", good.substr(0, good.size() - 12)},
      {"damaged image data", badCrc},
      {"fewer rows than the header promises", shortData},
  };
  testkit::TempFolder folder;
  for (const auto& [what, file] : cases) {
    SCOPED_TRACE(what);
    EXPECT_EQ(BitmapData::load(folder.write("broken.png", file)), nullptr);
  }
  // A path that does not exist and a folder both answer null as well.
  EXPECT_EQ(BitmapData::load(folder.path("missing.png")), nullptr);
  EXPECT_EQ(BitmapData::load(folder.root().string()), nullptr) << "a folder";
}

}  // namespace
