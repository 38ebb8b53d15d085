// The wide loops of the pixel row routines paint what the plain ones paint, at every short length and
// alignment, and touch no pixel past the row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "kit/display/PixelRows.hpp"

namespace {

using kit::display::paint::Path;
using kit::display::paint::Rows;

// The rows a routine tells apart: opaque ones are copied, clear ones skipped, the others blended.
enum class Kind { MIXED, OPAQUE, CLEAR, TRANSLUCENT };

// A premultiplied pixel, its alpha often exactly 0 or 255.
std::uint32_t pixel(std::mt19937& random, Kind kind) {
  std::uint32_t alpha = random() % 256;
  if (kind == Kind::OPAQUE || (kind == Kind::MIXED && random() % 3 == 0)) alpha = 255;
  if (kind == Kind::CLEAR || (kind == Kind::MIXED && random() % 3 == 0)) alpha = 0;
  if (kind == Kind::TRANSLUCENT) alpha = 1 + random() % 254;
  std::uint32_t out = alpha << 24;
  for (int shift = 0; shift < 24; shift += 8) out |= (random() % (alpha + 1)) << shift;
  return out;
}

constexpr int kLongest = 40, kGuard = 4;

// Paints a row of `count` pixels at `out` from the one at `source`, with the routines of one path.
using Paint = std::function<void(const Rows&, std::uint32_t* out, const std::uint32_t* source, int count)>;

// Runs `paint` through `wide` and through the plain routines on the same rows, for every length up to
// kLongest, the rows starting at each of the four pixels of a 16-byte line. The source is allocated to
// its last pixel, so that the sanitizer sees any read past it; the guard after the output sees writes.
void expectSameAsPlain(const Rows& wide, const Paint& paint) {
  const Rows& plain = *kit::display::paint::rowsOn(Path::PLAIN);
  std::mt19937 random(16);
  for (const Kind kind : {Kind::MIXED, Kind::OPAQUE, Kind::CLEAR, Kind::TRANSLUCENT})
    for (int count = 0; count <= kLongest; ++count)
      for (int outAt = 0; outAt < 4; ++outAt)
        for (int sourceAt = 0; sourceAt < 4; ++sourceAt) {
          const int outSize = outAt + count + kGuard, sourceSize = sourceAt + count;
          const auto source = std::make_unique<std::uint32_t[]>(std::size_t(sourceSize));
          std::generate_n(source.get(), sourceSize, [&] { return pixel(random, kind); });
          const auto byWide = std::make_unique<std::uint32_t[]>(std::size_t(outSize));
          const auto byPlain = std::make_unique<std::uint32_t[]>(std::size_t(outSize));
          std::generate_n(byWide.get(), outSize, [&] { return pixel(random, Kind::MIXED); });
          std::copy_n(byWide.get(), outSize, byPlain.get());

          paint(wide, byWide.get() + outAt, source.get() + sourceAt, count);
          paint(plain, byPlain.get() + outAt, source.get() + sourceAt, count);
          const auto [w, p] = std::mismatch(byWide.get(), byWide.get() + outSize, byPlain.get());
          ASSERT_EQ(w, byWide.get() + outSize)
              << "row kind " << int(kind) << ", " << count << " pixels at " << outAt << " from " << sourceAt
              << ": pixel " << (w - byWide.get() - outAt) << std::hex << " is " << *w << ", plain " << *p;
        }
}

class PixelRowsTest : public ::testing::TestWithParam<Path> {
 protected:
  void SetUp() override {
    wide = kit::display::paint::rowsOn(GetParam());
    if (!wide) GTEST_SKIP() << "this build or processor has no such loop";
  }
  const Rows* wide = nullptr;
};

TEST_P(PixelRowsTest, BlendRowMatchesThePlainLoop) {
  expectSameAsPlain(*wide, [](const Rows& rows, std::uint32_t* out, const std::uint32_t* source, int count) {
    rows.blendRow(out, source, count);
  });
}

TEST_P(PixelRowsTest, BlendColourRowMatchesThePlainLoop) {
  // Clear and opaque colours take their own ways; the others blend, down to the faintest.
  for (const std::uint32_t colour : {0x00000000u, 0xFF336699u, 0x80402010u, 0x01010000u, 0xFE00FEFEu}) {
    SCOPED_TRACE(colour);
    expectSameAsPlain(*wide, [colour](const Rows& rows, std::uint32_t* out, const std::uint32_t*, int count) {
      rows.blendColourRow(out, colour, count);
    });
  }
}

TEST_P(PixelRowsTest, PaintRowMatchesThePlainLoop) {
  expectSameAsPlain(*wide, [](const Rows& rows, std::uint32_t* out, const std::uint32_t* source, int count) {
    rows.paintRow(out, source, count);
  });
}

TEST_P(PixelRowsTest, PaintRowOntoMatchesThePlainLoop) {
  expectSameAsPlain(*wide, [](const Rows& rows, std::uint32_t* out, const std::uint32_t* source, int count) {
    rows.paintRowOnto(out, source, count, 0xFF204060u);
  });
}

INSTANTIATE_TEST_SUITE_P(Paths, PixelRowsTest, ::testing::Values(Path::SSE2, Path::AVX2),
                         [](const ::testing::TestParamInfo<Path>& info) {
                           return std::string(info.param == Path::SSE2 ? "SSE2" : "AVX2");
                         });

// The one routine without wide loops of its own: the C library's copies, doubled up to the row's end.
TEST(PixelRows, FillRowSetsEveryPixelOfTheRowAndNoMore) {
  for (const std::uint32_t value : {0x00000000u, 0x7F7F7F7Fu, 0xFF336699u, 0x00000001u})
    for (int count = -1; count <= kLongest; ++count)
      for (int at = 0; at < 4; ++at) {
        std::uint32_t row[4 + kLongest + kGuard];
        std::fill(std::begin(row), std::end(row), 0xA5A5A5A5u);
        std::uint32_t expected[std::size(row)];
        std::copy(std::begin(row), std::end(row), expected);
        std::fill_n(expected + at, std::max(count, 0), value);
        kit::display::paint::fillRow(row + at, count, value);
        ASSERT_TRUE(std::equal(std::begin(row), std::end(row), expected))
            << std::hex << value << std::dec << ", " << count << " pixels at " << at;
      }
}

}  // namespace
