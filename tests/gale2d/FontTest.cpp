// Framework fonts: a kit font from the asset registry paired with a size.
#include <gtest/gtest.h>

#include "PictureLibrary.hpp"
#include "gale2d/Gale.hpp"
#include "gale2d/utils/Font.hpp"
#include "gale2d/utils/GaleGraphics.hpp"
#include "support/Harness.hpp"

using gale2d::Gale;
using gale2d::utils::Font;

namespace {

class Fonts : public ::testing::Test {
 protected:
  void SetUp() override {
    // The library maps "img/font.ttf" to the DejaVu file before boot, so Gale::init and the fonts
    // made afterwards find it.
    testkit::PictureLibrary::install()->fontFiles["img/font.ttf"] = testkit::kDejaVu;
    h.boot([] { Gale::init(); });
  }
  testkit::Harness h;
};

TEST_F(Fonts, PairTheRegistrysFontWithASizeOfTwelveUnlessGiven) {
  const auto plain = Gale::graphics->newFont("img/font.ttf");
  ASSERT_NE(plain->getKitFont(), nullptr);
  EXPECT_EQ(plain->getKitFont()->fontName, "DejaVu Sans");
  // The size defaults to 12 when none is given.
  EXPECT_EQ(plain->getSize(), 12.0);
  EXPECT_EQ(Gale::graphics->newFont("img/font.ttf", 18)->getSize(), 18.0);
  EXPECT_EQ(plain->type(), "gale2d.utils.Font");
  EXPECT_FALSE(plain->hasGlyphs("A")) << "claims no glyphs, even those it can show";
}

// A missing file still gives a Font with the asked size, but with no kit font, and one trace
// message.
TEST_F(Fonts, AMissingOrUnnamedFontHasNoKitFont) {
  const auto missing = Gale::graphics->newFont("img/none.ttf", 14);
  EXPECT_EQ(missing->getKitFont(), nullptr);
  EXPECT_EQ(missing->getSize(), 14.0);
  EXPECT_EQ(h.traceMessages().size(), 1u);
  // Building a Font straight from nullptr traces nothing more: the count stays at 1, and the size
  // is 12.
  const Font unnamed(nullptr);
  EXPECT_EQ(unnamed.getKitFont(), nullptr);
  EXPECT_EQ(unnamed.getSize(), 12.0);
  EXPECT_EQ(h.traceMessages().size(), 1u);
}

}  // namespace
