// Fonts from files: the family name, the registry by name, a face cairo can paint with, and bad files.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>

#include "kit/display/BitmapData.hpp"
#include "kit/text/Font.hpp"
#include "kit/utils/RegularFile.hpp"
#include "support/FontFiles.hpp"
#include "support/ProcessIo.hpp"
#include "support/TempFolder.hpp"

namespace {

using testkit::bytesRead;

using kit::text::Font;

// The build's machine set-up installs this face (and the game ships a copy of it).
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string contentOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Font, ReadsTheFamilyNameAndRegistersTheFaceUnderIt) {
  const auto font = Font::fromFile(kDejaVu);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->fontName, "DejaVu Sans");
  EXPECT_EQ(Font::byName("DejaVu Sans"), font);
  EXPECT_EQ(Font::byName("No Such Family"), nullptr);

  // A later face of the same family takes the name over.
  const auto again = Font::fromFile(kDejaVu);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Font::byName("DejaVu Sans"), again);
}

// Pixels that `text` in `font` paints at `size` on a clear 40 x 40 picture, the context's state after it.
int paintedPixels(const Font& font, const char* text, cairo_status_t* status = nullptr, double size = 30) {
  kit::display::BitmapData target(40, 40, true, 0);
  target.write([&](kit::display::BitmapData::Writer& out) {
    kit::display::ContextPtr cr(cairo_create(out.surface()));
    cairo_set_font_face(cr.get(), font.impl().face);
    cairo_set_font_size(cr.get(), size);
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_move_to(cr.get(), 4, 34);
    cairo_show_text(cr.get(), text);
    if (status) *status = cairo_status(cr.get());
  });
  int painted = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) painted += (target.getPixel32(x, y) >> 24) > 0;
  return painted;
}

TEST(Font, HandsCairoAFaceThatPaintsGlyphs) {
  int painted = 0;
  {
    const auto font = Font::fromFile(kDejaVu);
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->impl().face, nullptr);
    ASSERT_EQ(cairo_font_face_status(font->impl().face), CAIRO_STATUS_SUCCESS);
    cairo_status_t status = CAIRO_STATUS_NULL_POINTER;
    painted = paintedPixels(*font, "\xD0\x9A", &status);  // U+041A, which the game's last scene opens with
    EXPECT_EQ(status, CAIRO_STATUS_SUCCESS);
  }
  EXPECT_GT(painted, 50);
}

TEST(Font, AnswersNoneForAFileThatIsNoFont) {
  const std::string real = contentOf(kDejaVu);
  ASSERT_GT(real.size(), 1000u);
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"empty file", ""},
      {"random bytes", "\x13\x37 nothing like a font \xFF\xFE\x00\x01"},
      {"a PNG signature", "\x89PNG\r\n\x1A\n"},
      {"the font's first 64 bytes", real.substr(0, 64)},
  };
  testkit::TempFolder folder;
  for (const auto& [what, file] : cases) {
    SCOPED_TRACE(what);
    EXPECT_EQ(Font::fromFile(folder.write("broken.ttf", file)), nullptr);
  }
  EXPECT_EQ(Font::fromFile(folder.path("missing.ttf")), nullptr);
  EXPECT_EQ(Font::fromFile(folder.root().string()), nullptr) << "a folder";
}

// FreeType reads these tables whole, at whatever length the file claims for them; a claim of a gigabyte
// in a hole (the file takes no more on disk than the face) took as much memory, and the face loaded.
TEST(Font, AFaceWhoseTablesClaimMoreThanItMayTakeIsRefusedUnread) {
  constexpr std::uint32_t GiB = 1u << 30;
  testkit::TempFolder folder;
  for (const char* tag : {"kern", "cmap", "fpgm", "prep"}) {
    SCOPED_TRACE(tag);
    const std::string path = testkit::FontFile().claim(tag, GiB).write(folder.path("claims.ttf"));
    const std::uint64_t before = bytesRead();
    EXPECT_EQ(Font::fromFile(path), nullptr);
    EXPECT_LE(bytesRead() - before, 4u << 20);
  }
}

// What FreeType allocates for a face counts against the share the face was given, from the file's tables
// to the hinting program's memory, which is taken when the face is readied to draw, as it is read. A face
// that asks for more is refused, and says how much it asked for.
TEST(Font, AFaceTakesNoMoreThanItsShare) {
  constexpr std::size_t share = Font::kMaxBytes;
  testkit::TempFolder folder;
  // The hinting program's twilight points, storage, functions, instructions and stack at their most.
  testkit::FontFile largestProgram;
  for (std::size_t at = 16; at <= 24; at += 2) largestProgram.set("maxp", at, 0xFFFF, 2);
  const struct {
    const char* what;
    std::string path;
    std::size_t share;
    // At least what the face takes once read; none when it is refused.
    std::optional<std::size_t> takes;
  } cases[] = {
      {"the game's face", kDejaVu, share, 16 << 10},
      {"a kerning table of a quarter of the share, held whole",
       testkit::FontFile().claim("kern", share / 4).write(folder.path("kern.ttf")), share, share / 4},
      {"the game's face with too small a share", kDejaVu, 16 << 10, std::nullopt},
      {"the largest hinting program", largestProgram.write(folder.path("maxp.ttf")), share, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::size_t asked = 0;
    const auto font = Font::fromFile(kit::utils::RegularFile(c.path), c.share, &asked);
    ASSERT_EQ(font != nullptr, c.takes.has_value());
    if (!font) {
      EXPECT_GT(asked, c.share);
      continue;
    }
    EXPECT_EQ(asked, 0u);
    EXPECT_EQ(font->heldBytes(), c.share);
    EXPECT_GE(font->usedBytes(), *c.takes);
    EXPECT_LE(font->usedBytes(), c.share);
    EXPECT_GT(paintedPixels(*font, "Kg"), 50);
    EXPECT_LE(font->usedBytes(), c.share);
  }
}

// A glyph's outline is read whole when it is first drawn: "A", in a glyph table that claims a gigabyte,
// runs to its end (and "B", which begins where "A" ends, is lost with it). Past the face's share it is
// not read, and no text that holds it is drawn; the face's other glyphs are.
TEST(Font, AGlyphLargerThanTheFacesShareIsNeitherReadNorDrawn) {
  constexpr std::uint32_t GiB = 1u << 30;
  constexpr std::size_t glyphA = 36;  // in the game's face
  testkit::TempFolder folder;
  const auto font = Font::fromFile(testkit::FontFile()
                                       .claim("glyf", GiB)
                                       .set("loca", 4 * (glyphA + 1), GiB - 16, 4)
                                       .write(folder.path("a.ttf")));
  ASSERT_NE(font, nullptr);
  const std::uint64_t before = bytesRead();
  EXPECT_EQ(paintedPixels(*font, "A"), 0);
  EXPECT_EQ(paintedPixels(*font, "CAC"), 0);
  EXPECT_GT(paintedPixels(*font, "C"), 50);
  EXPECT_LE(bytesRead() - before, 1u << 20);
  EXPECT_LE(font->usedBytes(), font->heldBytes());
}

// FreeType grows in place (realloc) what it holds for outlines when a glyph has more points than any
// before it: "A", made to claim 30000 points, asks for 1.4 MB more as it is read. Past the face's share
// the growth is refused as any other allocation, and the face never holds more than its share; within
// the share it is taken. Either way the outline is broken, and the face's other glyphs still draw.
TEST(Font, GrowingWhatAFaceHoldsIsRefusedPastItsShare) {
  constexpr std::size_t glyphA = 36;  // in the game's face
  testkit::FontFile file;
  const std::uint32_t a = file.number("loca", 4 * glyphA, 4);
  file.set("glyf", a, 1, 2).set("glyf", a + 10, 29999, 2);  // one contour, ending at point 29999
  testkit::TempFolder folder;
  const std::string path = file.write(folder.path("points.ttf"));
  const struct {
    std::size_t share;
    bool grows;
  } cases[] = {{1u << 20, false}, {Font::kMaxBytes, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.share);
    const auto font = Font::fromFile(kit::utils::RegularFile(path), c.share);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(paintedPixels(*font, "A"), 0);
    EXPECT_EQ(font->usedBytes() > 1'400'000, c.grows);
    EXPECT_LE(font->usedBytes(), c.share);
    EXPECT_GT(paintedPixels(*font, "C"), 50);
  }
}

// What FreeType frees is counted off. A glyph's outline is read into memory taken for the read and given
// back after it: "A", made to run on for a megabyte, takes a quarter of the face's share for each read.
// Drawn at twenty sizes, a read each, it draws every time, and the face holds no more for it.
TEST(Font, WhatAGlyphTakesWhileItIsReadIsGivenBack) {
  constexpr std::size_t glyphA = 36;
  constexpr std::uint32_t MiB = 1u << 20;
  testkit::FontFile file;
  const std::uint32_t a = file.number("loca", 4 * glyphA, 4);
  file.claim("glyf", 2 * MiB).set("loca", 4 * (glyphA + 1), a + MiB, 4);
  testkit::TempFolder folder;
  const auto font = Font::fromFile(file.write(folder.path("long.ttf")));
  ASSERT_NE(font, nullptr);
  EXPECT_GT(paintedPixels(*font, "A"), 50);
  const std::size_t held = font->usedBytes();
  for (int size = 10; size < 30; ++size) {
    SCOPED_TRACE(size);
    EXPECT_GT(paintedPixels(*font, "A", nullptr, size), 10);
    // What a size of its own takes, a few bytes, and nothing of the read.
    EXPECT_LT(font->usedBytes(), held + 4096);
  }
}

}  // namespace
