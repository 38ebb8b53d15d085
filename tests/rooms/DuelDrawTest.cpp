// What the duel paints, in order: the board, bars cropped by their values, the hand with the selected
// card shaded, the half-transparent preview with its double marker, the boxes and the flying card.
#include <gtest/gtest.h>

#include <cmath>

#include "gale2d/utils/Image.hpp"
#include "gale2d/utils/Quad.hpp"
#include "rooms/DuelFixture.hpp"
#include "rooms/level/Tilesets.hpp"
#include "utils/RecordingGraphics.hpp"

using namespace testgame;
using rooms::level::Tilesets;

namespace {

// Checks what a duel frame paints by installing a recording graphics layer after the fixture has
// entered the duel, then reading its log of draw records (picture or quad, position, scale,
// origin, alpha) instead of pixels. frameAt moves the pointer, clears the log and runs exactly one
// frame, so each list it returns holds that frame's draws only. The list is a reference into the
// recorder, so the next clearLog or frame replaces what it shows.
class DuelDraw : public DuelFixture {
 protected:
  void SetUp() override {
    DuelFixture::SetUp();
    rec = RecordingGraphics::install();
  }
  // Moves the pointer, runs one frame and answers what it drew.
  const std::vector<RecordingGraphics::Draw>& frameAt(double x, double y) {
    h.input().mouseMove(x, y);
    // Clearing after the move and before the frame leaves only the draws of the single frame run
    // below.
    rec->clearLog();
    h.frames(1);
    return rec->draws;
  }
  std::shared_ptr<RecordingGraphics> rec;
};

TEST_F(DuelDraw, BarsShowTheLeftPartOfTheFullPictureByTheirValue) {
  auto& bar = *d().my_healthbar;
  ASSERT_GT(bar.width, 0) << "the bar picture did not load";
  struct Case {
    int value;
    int width;
  };
  // Each case pairs a bar value with the width its cropped quad must have, out of 45. With a full
  // picture 48 wide, 44 gives floor(44 / 45 * 48) = floor(46.93) = 46 and 1 gives floor(1.07) = 1.
  // Zero and negative values must both crop to width 0, not to a negative width.
  const std::vector<Case> cases = {{45, bar.width},
                                   {44, int(std::floor(44.0 / 45.0 * bar.width))},
                                   {1, int(std::floor(1.0 / 45.0 * bar.width))},
                                   {0, 0},
                                   {-6, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    bar.variable = c.value;
    rec->clearLog();
    bar.draw();
    // One bar draw is exactly two draws: the whole empty background first, then the full picture
    // through a quad cropped to the value.
    ASSERT_EQ(rec->draws.size(), 2u);
    const auto& empty = rec->draws[0];
    const auto& full = rec->draws[1];
    EXPECT_EQ(empty.what, bar.background);
    EXPECT_EQ(full.what, bar.sprite);
    // Both layers share position (236, 60), scale 4 and origin 4, so the cropped fill lines up
    // with the background from its left edge.
    for (const auto* d : {&empty, &full}) {
      EXPECT_EQ(std::vector<double>({d->x, d->y, d->sx, d->sy, d->ox, d->oy}),
                std::vector<double>({236, 60, 4, 4, 4, 4}));
    }
    // The background is drawn whole, without a quad, and only the fill's quad carries the value.
    EXPECT_EQ(empty.quad, nullptr);
    ASSERT_NE(full.quad, nullptr);
    EXPECT_EQ(full.quad->_width, c.width);
    EXPECT_EQ(full.quad->_height, bar.height);
  }
}

TEST_F(DuelDraw, OnlyTheSelectedCardIsShadedWithItsCornerOnTheCard) {
  // Two hand cards are clicked in turn, and the second click must replace the first selection, so
  // exactly one shadow is expected.
  click(cardX(1), cardY);
  click(cardX(3), cardY);
  const auto shades = [&] {
    rec->clearLog();
    h.frames(1);
    return rec->drawsOf(Tilesets::getShadow());
  }();
  ASSERT_EQ(shades.size(), 1u);
  const auto& s = shades[0];
  EXPECT_EQ(std::vector<double>({s.x, s.y, s.sx, s.ox, s.oy}),
            std::vector<double>({472 + 16, 296 + 16, 4, 4, 4}));
}

TEST_F(DuelDraw, ThePreviewShowsTheCardHalfTransparentAndMarksTheWinnerOfTheColumn) {
  struct Case {
    const char* name;
    int element;
    double markerY;  // 0: no marker
  };
  // The opponent's slot 2 holds Fire, and the pointer at (400, 120) lies over the player's slot 2.
  // Water wins, so the marker sits on the player's row at 76. Wind loses, so it sits on the
  // opponent's row at 168. Dirt against Fire ties and draws no marker.
  const std::vector<Case> cases = {
      {"Water beats Fire", Water, 76}, {"Wind loses to Fire", Wind, 168}, {"Dirt and Fire tie", Dirt, 0}};
  put(*d().enemy_cards[2], 0, Fire);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    d().cards[0]->setCard(0, c.element);
    click(cardX(0), cardY);
    const auto& draws = frameAt(400, 120);
    const auto tiles = [&] {
      std::vector<RecordingGraphics::Draw> out;
      for (const auto& d : draws) {
        // Only hand card 0's sprite drawn at scale 2 is the preview; the same sprite in the hand
        // is drawn at another scale.
        if (d.quad == this->d().cards[0]->sprite && d.sx == 2) out.push_back(d);
      }
      return out;
    }();
    ASSERT_EQ(tiles.size(), 1u);
    // x 364 is the left of player slot 2 (220 + 72 * 2), and alpha 125 is the half transparency.
    EXPECT_EQ(std::vector<double>({tiles[0].x, tiles[0].y, tiles[0].alpha}),
              std::vector<double>({364, 76, 125}));
    const auto markers = rec->drawsOf(Tilesets::getDouble());
    if (c.markerY == 0) {
      EXPECT_TRUE(markers.empty());
    } else {
      ASSERT_EQ(markers.size(), 1u);
      EXPECT_EQ(std::vector<double>({markers[0].x, markers[0].y, markers[0].sx, markers[0].alpha}),
                std::vector<double>({364, c.markerY, 2, 125}));
    }
    // The recorder's alpha must be back at 255 after the frame, so the preview's transparency does
    // not reach the draws that follow it.
    EXPECT_EQ(rec->alpha, 255) << "full opacity again after the preview";
  }
}

TEST_F(DuelDraw, NoPreviewOutsideTheBoxesWithoutASelectionOrWhileACardFlies) {
  // Any draw at alpha 125 counts as a preview.
  const auto previewed = [&](const std::vector<RecordingGraphics::Draw>& draws) {
    for (const auto& d : draws) {
      if (d.alpha == 125) return true;
    }
    return false;
  };
  EXPECT_FALSE(previewed(frameAt(250, 120))) << "nothing selected";
  click(cardX(0), cardY);
  EXPECT_TRUE(previewed(frameAt(250, 120)));
  // The preview rejects (225, 100), yet a click on the same point further down still sends the
  // card. The preview's test of the box is therefore stricter than the click's.
  EXPECT_FALSE(previewed(frameAt(225, 100))) << "on the box's edge";
  // x 290 lies past slot 0 and before slot 1's left edge at 292 (220 + 72).
  EXPECT_FALSE(previewed(frameAt(290, 120))) << "between two boxes";
  EXPECT_FALSE(previewed(frameAt(250, 160)));
  click(225, 100);  // still inside slot 0, so the card flies
  // A stop flag of false means the card is in flight, and while it flies the box shows no preview.
  ASSERT_FALSE(d().m_card->stop);
  EXPECT_FALSE(previewed(frameAt(250, 120)));
}

TEST_F(DuelDraw, TheBoardComesFirstThenBoxesAndTheFlyingCardLast) {
  // Card 0 is sent to slot 4 and is still flying on the frame read below, so it is drawn last.
  click(cardX(0), cardY);
  click(slotX(4), slotY);
  d().show_box = true;
  d().show_bad_box = true;
  const auto& draws = frameAt(0, 0);
  ASSERT_GE(draws.size(), 4u);
  EXPECT_EQ(draws.front().what, d().background);
  const auto n = draws.size();
  // The last three draws are the win box, the loss box at (0, 0) with scale 4, and then the moving
  // card's sprite at scale 2 above everything else.
  EXPECT_EQ(draws[n - 3].what, Tilesets::getFinal());
  EXPECT_EQ(draws[n - 2].what, Tilesets::getLose());
  EXPECT_EQ(std::vector<double>({draws[n - 2].x, draws[n - 2].y, draws[n - 2].sx}),
            std::vector<double>({0, 0, 4}));
  EXPECT_EQ(draws[n - 1].quad, d().m_card->card->sprite);
  EXPECT_EQ(draws[n - 1].sx, 2);
  // Both flags were set by hand, so they are cleared again after the check.
  d().show_box = false;
  d().show_bad_box = false;
}

}  // namespace
