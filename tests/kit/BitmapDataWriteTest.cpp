// Writing a picture's pixels: a Writer lives only for one write call, and writes land in the order of the
// calls whatever else is open on the picture.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "kit/Lib.hpp"
#include "kit/display/Bitmap.hpp"
#include "kit/display/BitmapData.hpp"
#include "kit/display/Sprite.hpp"
#include "kit/display/Stage.hpp"
#include "support/Harness.hpp"

using kit::display::BitmapData;
using Writer = BitmapData::Writer;

// Only BitmapData::write makes a Writer, and it cannot be kept past the call (in an optional, a
// unique_ptr, a member: none can destroy it), copied or moved, so no Writer outlives the call.
static_assert(!std::is_constructible_v<Writer, BitmapData&>);
static_assert(!std::is_destructible_v<Writer>);
static_assert(!std::is_copy_constructible_v<Writer> && !std::is_move_constructible_v<Writer>);
static_assert(!std::is_copy_assignable_v<Writer> && !std::is_move_assignable_v<Writer>);

namespace {

constexpr std::uint32_t A = 0xFFFF0000, B = 0xFF00FF00, C = 0xFF0000FF, D = 0xFF808080;

std::vector<std::uint32_t> row(const BitmapData& picture) {
  std::vector<std::uint32_t> out;
  for (int x = 0; x < picture.width(); ++x) out.push_back(picture.getPixel32(x, 0));
  return out;
}

// Two writers open on one picture, a picture read or painted from while it is written: each is allowed,
// and the pixels come out as the calls were made, one after another.
TEST(BitmapDataWrite, WritesLandInTheOrderOfTheCallsWhateverIsOpen) {
  struct Case {
    const char* name;
    std::function<void(BitmapData&)> calls;
    std::vector<std::uint32_t> row;
  } cases[] = {
      {"a second writer opened inside the first",
       [](BitmapData& p) {
         p.write([&](Writer& out) {
           std::uint32_t* px = out.pixels();
           px[0] = px[1] = A;
           p.write([](Writer& inner) { inner.pixels()[1] = B; });
           p.setPixel32(2, 0, B);  // its own operations open one too
           px[3] = C;
         });
       },
       {A, B, B, C}},
      {"a paint between direct writes",
       [](BitmapData& p) {
         p.write([&](Writer& out) {
           std::uint32_t* px = out.pixels();
           px[0] = px[1] = A;
           kit::display::Sprite cover;
           cover.graphics->beginFill(0x00FF00);
           cover.graphics->drawRect(1, 0, 1, 1);
           cover.graphics->endFill();
           p.draw(static_cast<const kit::display::DisplayObject&>(cover));
           px[2] = C;
         });
       },
       {A, B, C, D}},
      {"the picture read while it is written",
       [](BitmapData& p) {
         p.write([&](Writer& out) {
           out.pixels()[0] = A;
           EXPECT_EQ(p.getPixel32(0, 0), A);
           out.pixels()[1] = p.getPixel32(0, 0);
         });
       },
       {A, A, D, D}},
      {"copied onto itself where the rectangles overlap",
       [](BitmapData& p) {
         p.setPixel32(0, 0, A);
         p.setPixel32(1, 0, B);
         p.setPixel32(2, 0, C);
         p.copyPixels(p, {0, 0, 3, 1}, {1, 0});
       },
       {A, A, B, C}},
      {"drawn into itself, moved along",
       [](BitmapData& p) {
         p.setPixel32(0, 0, A);
         p.setPixel32(1, 0, B);
         p.setPixel32(2, 0, C);
         const kit::geom::Matrix along(1, 0, 0, 1, 1, 0);
         p.draw(p, &along);
       },
       {A, A, B, C}},
  };
  for (const auto& c : cases) {
    BitmapData picture(4, 1, true, D);
    c.calls(picture);
    EXPECT_EQ(row(picture), c.row) << c.name;
  }
}

// The work may let go of the last owner of the picture it writes (a cache emptied, the sprite showing it
// dropped): the picture lives on, writable and readable, until the writer has closed, and goes after.
TEST(BitmapDataWrite, APictureWhoseLastOwnerTheWorkDropsLivesToTheEndOfTheCall) {
  using Owner = std::shared_ptr<BitmapData>;
  struct Case {
    const char* name;
    std::function<void(Owner&, Writer&)> work;
  } cases[] = {
      {"dropped as the work's last act",
       [](Owner& owner, Writer& out) {
         out.pixels()[0] = A;
         owner.reset();
       }},
      {"dropped, then written and read",
       [](Owner& owner, Writer& out) {
         owner.reset();
         out.pixels()[0] = A;
         EXPECT_EQ(out.picture().getPixel32(0, 0), A);
       }},
      {"dropped inside a second writer opened on it",
       [](Owner& owner, Writer& out) {
         BitmapData& picture = *owner;
         picture.write([&](Writer& inner) {
           owner.reset();
           inner.pixels()[0] = A;
         });
         out.pixels()[1] = out.picture().getPixel32(0, 0);
       }},
  };
  for (const auto& c : cases) {
    bool gone = false;
    Owner owner(new BitmapData(2, 1, true, D), [&gone](BitmapData* p) {
      gone = true;
      delete p;
    });
    BitmapData& picture = *owner;
    picture.write([&](Writer& out) {
      c.work(owner, out);
      EXPECT_FALSE(gone) << c.name;
    });
    EXPECT_TRUE(gone) << c.name;
  }
}

// A painter compares versions to tell what it painted before: every close takes a new one, and while a
// Writer is open, when the pixels may change between any two reads, every read does.
TEST(BitmapDataWrite, EachCloseAndEachReadWhileOpenGivesANewVersion) {
  BitmapData picture(2, 2);
  std::vector<std::uint64_t> seen = {picture.version()};
  picture.write([&](Writer& outer) {
    seen.push_back(picture.version());
    outer.pixels()[0] = A;
    seen.push_back(picture.version());
    picture.write([&](Writer&) {});
    seen.push_back(picture.version());
  });
  seen.push_back(picture.version());
  for (std::size_t i = 0; i < seen.size(); ++i)
    for (std::size_t j = i + 1; j < seen.size(); ++j) EXPECT_NE(seen[i], seen[j]) << i << " and " << j;
  EXPECT_EQ(picture.version(), seen.back()) << "closed, the picture keeps its version until written";
}

// A frame stepped inside a write call (the only way to hold a Writer across frames) shows the picture as
// it stands, and the next frame shows what was written since.
TEST(BitmapDataWrite, FramesSteppedWhileAPictureIsWrittenShowItAsItStands) {
  testkit::Harness harness;
  harness.boot([] {});
  const auto picture = std::make_shared<BitmapData>(4, 4, false, D);
  kit::Lib::stage()->addChild(std::make_shared<kit::display::Bitmap>(picture));
  harness.frames(1);
  picture->write([&](Writer& out) {
    for (std::uint32_t colour : {A, B, C}) {
      out.pixels()[0] = colour;
      harness.frames(1);
      EXPECT_EQ(kit::Lib::screen().getPixel32(0, 0), colour);
    }
  });
  harness.frames(1);
  EXPECT_EQ(kit::Lib::screen().getPixel32(0, 0), C);
}

}  // namespace
