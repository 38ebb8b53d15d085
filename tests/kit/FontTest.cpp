// Fonts from files: the family name, the registry by name, a face cairo can paint with, and bad files.
#include <cairo.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "kit/display/BitmapData.hpp"
#include "kit/text/Font.hpp"
#include "support/TempFolder.hpp"

namespace {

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

TEST(Font, HandsCairoAFaceThatPaintsGlyphs) {
  kit::display::BitmapData target(40, 40, true, 0);
  {
    const auto font = Font::fromFile(kDejaVu);
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->impl().face, nullptr);
    ASSERT_EQ(cairo_font_face_status(font->impl().face), CAIRO_STATUS_SUCCESS);
    target.write([&](kit::display::BitmapData::Writer& out) {
      kit::display::ContextPtr cr(cairo_create(out.surface()));
      cairo_set_font_face(cr.get(), font->impl().face);
      cairo_set_font_size(cr.get(), 30);
      cairo_set_source_rgb(cr.get(), 1, 1, 1);
      cairo_move_to(cr.get(), 4, 34);
      cairo_show_text(cr.get(), "\xD0\x9A");  // U+041A, which the game's last scene opens with
      EXPECT_EQ(cairo_status(cr.get()), CAIRO_STATUS_SUCCESS);
    });
  }
  int painted = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) painted += (target.getPixel32(x, y) >> 24) > 0;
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

}  // namespace
