// The duel's board and input: the deal, hit areas, selecting, targeting, the flight and its arrival,
// input gating by the flight, the strike round and the boxes, and the duel pieces' small rules.
#include <gtest/gtest.h>

#include <vector>

#include "rooms/DuelFixture.hpp"

using namespace testgame;
using rooms::level::Card;
using rooms::level::CardSlot;

namespace {

// DuelFixture supplies d(), m(), h, click, put and the hand and slot coordinates used below.
class DuelBoard : public DuelFixture {};

TEST_F(DuelBoard, EveryDealHasFiveHandCardsAndTenEmptySlotsWithPlaceholderPowers) {
  for (int deal = 0; deal < 3; ++deal) {
    SCOPED_TRACE(deal);
    // Copied before the reset so that each new deal can be checked for fresh card objects.
    const auto before = d().cards;
    if (deal > 0) d().reset();
    ASSERT_EQ(d().cards.size(), 5u);
    ASSERT_EQ(d().my_cards.size(), 5u);
    ASSERT_EQ(d().enemy_cards.size(), 5u);
    // Empty player slots still carry these powers, in slot order.
    const int placeholder[] = {1, 1, 2, 2, 3};
    for (std::size_t i = 0; i < 5; ++i) {
      if (deal > 0) {
        EXPECT_NE(d().cards[i], before[i]);
      }
      // The hand is laid out 140 pixels apart from x = 52; player slots are 72 apart from x = 220
      // at y = 76, and enemy slots are at y = 168.
      EXPECT_EQ(d().cards[i]->x, 52 + 140.0 * double(i));
      EXPECT_EQ(d().cards[i]->y, 296);
      EXPECT_GE(d().cards[i]->power, 1);
      EXPECT_LE(d().cards[i]->power, 3);
      EXPECT_TRUE(d().my_cards[i]->empty);
      EXPECT_EQ(d().my_cards[i]->power, placeholder[i]);
      EXPECT_EQ(d().my_cards[i]->x, 220 + 72.0 * double(i));
      EXPECT_EQ(d().my_cards[i]->y, 76);
      EXPECT_TRUE(d().enemy_cards[i]->empty);
      EXPECT_EQ(d().enemy_cards[i]->y, 168);
    }
    EXPECT_EQ(d().my_healthbar->variable, 45);
    EXPECT_EQ(d().enemy_healthbar->variable, 45);
    EXPECT_EQ(d().special_healthbar->variable, 0);
    // -1 means no hand card is selected.
    EXPECT_EQ(d().move_i, -1);
  }
}

TEST_F(DuelBoard, HandCardsAnswerInsideTheirWholeTileAndNowhereElse) {
  for (int i = 0; i < 5; ++i) {
    const double left = 52 + 140 * i;
    struct Point {
      double x, y;
      bool hit;
    };
    // The tile tests are strict on every side. For left = 52 + 140·i, x must be above left and
    // below left + 136, and y above 296 and below 480, so 296.5 and 479 hit while 296 and 480
    // miss.
    const std::vector<Point> points = {
        {left + 1, 297, true},    {left + 135, 479, true}, {left + 68, 296.5, true}, {left, 388, false},
        {left + 136, 388, false}, {left + 68, 296, false}, {left + 68, 480, false},
    };
    for (const auto& p : points) {
      SCOPED_TRACE(testing::Message() << "card " << i << " at " << p.x << "," << p.y);
      d().move_card = nullptr;
      click(p.x, p.y);
      EXPECT_EQ(d().move_card, p.hit ? d().cards[std::size_t(i)] : nullptr);
      if (p.hit) {
        EXPECT_EQ(d().move_i, i);
      }
    }
  }
}

TEST_F(DuelBoard, SlotsTakeTheSelectedCardInsideTheirTileAndNowhereElse) {
  for (int i = 0; i < 5; ++i) {
    const double left = 220 + 72 * i;
    struct Point {
      double x, y;
      bool hit;
    };
    // A slot covers x from left to left + 68 and y from 76 to 168, with all four edges excluded.
    const std::vector<Point> points = {
        {left + 1, 77, true},    {left + 67, 167, true}, {left, 100, false},
        {left + 68, 100, false}, {left + 30, 76, false}, {left + 30, 168, false},
    };
    for (const auto& p : points) {
      SCOPED_TRACE(testing::Message() << "slot " << i << " at " << p.x << "," << p.y);
      click(cardX(0), cardY);
      click(p.x, p.y);
      // stop stays true unless a flight started, so it being false means the slot accepted the
      // card.
      EXPECT_EQ(!d().m_card->stop, p.hit);
      if (p.hit) {
        EXPECT_EQ(d().m_card->end_x, left);
        EXPECT_EQ(d().m_card->end_y, 76);
        // Ends the flight by hand so the next point starts with nothing flying.
        d().m_card->stop = true;
      }
    }
  }
}

TEST_F(DuelBoard, TheFlightFromHandCard0ToSlot4ArrivesInFrame114) {
  const auto played = d().cards[0];
  const auto others = d().cards;
  click(cardX(0), cardY);
  // The flight moves 4 pixels a frame on each axis. The y distance is 296 - 76 = 220, so 55
  // frames; the x distance is 52 to 220 + 4·72 = 508, which is 456, so 114 frames.
  click(slotX(4), slotY);  // frame 1 of the flight
  int yDone = d().m_card->y == 76 ? 1 : 0;
  int frame = 1;
  while (!d().m_card->stop && frame < 200) {
    h.frames(1);
    ++frame;
    // Keeps the first frame on which y is already at the slot, while x is still moving.
    if (!yDone && d().m_card->y == 76) yDone = frame;
  }
  EXPECT_EQ(yDone, 55);
  EXPECT_EQ(frame, 114);
  const auto& slot = *d().my_cards[4];
  EXPECT_FALSE(slot.empty);
  EXPECT_EQ(slot.sprite, played->sprite);
  EXPECT_EQ(slot.last_power, played->power);
  EXPECT_EQ(slot.element, played->element);
  EXPECT_EQ(d().move_card, nullptr);
  // The played card is replaced by a new one at the same place, and the other four stay the same
  // objects.
  EXPECT_NE(d().cards[0], played);
  EXPECT_EQ(d().cards[0]->x, 52);
  EXPECT_EQ(d().cards[0]->y, 296);
  for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(d().cards[i], others[i]);
  int answered = 0;
  for (auto& theirs : d().enemy_cards) answered += theirs->empty ? 0 : 1;
  // Each arrival makes the enemy fill exactly one of its slots.
  EXPECT_EQ(answered, 1);
}

TEST_F(DuelBoard, ANewSelectionReplacesTheOldAndTheFlightStartsFromIt) {
  click(cardX(1), cardY);
  click(cardX(3), cardY);
  EXPECT_EQ(d().move_card, d().cards[3]);
  click(slotX(2), slotY);
  EXPECT_EQ(d().m_card->card, d().cards[3]);
  // One frame flown from card 3's corner towards slot 2.
  EXPECT_EQ(d().m_card->x, 472 - 4);
  EXPECT_EQ(d().m_card->y, 296 - 4);
}

TEST_F(DuelBoard, WhileACardFliesTheHandAndOtherSlotsIgnorePresses) {
  click(cardX(0), cardY);
  click(slotX(1), slotY);
  click(cardX(2), cardY);
  EXPECT_EQ(d().move_card, d().cards[0]);
  click(slotX(3), slotY);
  // 292 is slot 1 (220 + 72), so the press on slot 3 did not change the target.
  EXPECT_EQ(d().m_card->end_x, 292);
  while (!d().m_card->stop) h.frames(1);
  EXPECT_FALSE(d().my_cards[1]->empty);
  EXPECT_TRUE(d().my_cards[3]->empty);
}

TEST_F(DuelBoard, PressesThatStartNothing) {
  struct Case {
    const char* name;
    bool select;
    double x, y;
    kit::backend::HeadlessBackend::Button button;
  };
  // Filled slot 2, nothing selected, a right button: none of these starts a flight.
  put(*d().my_cards[2], 0, Fire);
  const std::vector<Case> cases = {
      {"a filled slot", true, slotX(2), slotY, kit::backend::HeadlessBackend::Button::Left},
      {"no card selected", false, slotX(1), slotY, kit::backend::HeadlessBackend::Button::Left},
      {"the right button", true, slotX(1), slotY, kit::backend::HeadlessBackend::Button::Right},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    d().move_card = nullptr;
    if (c.select) click(cardX(0), cardY);
    h.input().mouseDown(c.x, c.y, c.button);
    h.input().mouseUp(c.x, c.y, c.button);
    h.frames(1);
    // stop still true shows that none of the three presses started a flight.
    EXPECT_TRUE(d().m_card->stop);
  }
}

TEST_F(DuelBoard, AWheelPressSelectsAHandCardButSendsItNowhere) {
  h.input().mouseMove(cardX(4), cardY);
  h.input().wheel(1);
  h.frames(1);
  EXPECT_EQ(d().move_card, d().cards[4]);
  h.input().mouseMove(slotX(0), slotY);
  h.input().wheel(-1);
  h.frames(1);
  // A wheel event over a slot does not count as a press that places the card.
  EXPECT_TRUE(d().m_card->stop);
}

TEST_F(DuelBoard, SelectingWorksBeforeTheFirstStrikeButNotDuringTheRoundWhilePlacingStillDoes) {
  for (int i = 0; i < 5; ++i) put(*d().my_cards[std::size_t(i)], 0, Fire);
  d().cardAtack();
  // 10 frames into the wait before the first strike, so selecting still works.
  h.frames(10);
  click(cardX(1), cardY);
  EXPECT_EQ(d().move_card, d().cards[1]) << "selected during the wait";
  // 120 frames after cardAtack the round is running and column 0 has already struck and emptied.
  h.frames(110);
  ASSERT_TRUE(d().inAtack);
  ASSERT_TRUE(d().my_cards[0]->empty);
  click(cardX(2), cardY);
  EXPECT_EQ(d().move_card, d().cards[1]) << "no new selection once the round runs";
  // The kept selection can go to the column that has struck; filling the row again restarts the round.
  click(slotX(0), slotY);
  while (!d().m_card->stop) h.frames(1);
  EXPECT_FALSE(d().my_cards[0]->empty);
  // Placing the card fills the row again, which starts the round over; the alarm then reads 119.
  EXPECT_EQ(d().alarm->alarm, 119);
}

TEST_F(DuelBoard, AnArrivalAfterAResetOnlyStopsTheFlyingCard) {
  click(cardX(0), cardY);
  click(slotX(4), slotY);
  h.frames(20);
  // Resets the duel while the card is still in flight.
  m().changeRoom("game");
  const auto hand = d().cards;
  while (!d().m_card->stop) h.frames(1);
  EXPECT_EQ(d().cards, hand);
  EXPECT_EQ(d().move_card, nullptr);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_TRUE(d().my_cards[i]->empty);
    EXPECT_TRUE(d().enemy_cards[i]->empty);
  }
  // -1: no round is armed after the reset.
  EXPECT_EQ(d().alarm->alarm, -1);
  click(cardX(3), cardY);
  EXPECT_EQ(d().move_card, d().cards[3]) << "the duel goes on";
}

TEST_F(DuelBoard, TypesAndElementsOutsideTheSheetKeepThePreviousValues) {
  Card card(0, 0);
  card.load(&m(), 5, Water);
  // Type 5 loads power 3. The later setCard with values outside the sheet leaves the power and
  // element as they were.
  EXPECT_EQ(card.power, 3);
  EXPECT_EQ(card.element, "Water");
  card.setCard(6, 4);
  EXPECT_EQ(card.power, 3);
  EXPECT_EQ(card.element, "Water");
  Card fresh(0, 0);
  fresh.setCard(-1, -1);
  EXPECT_EQ(fresh.power, 0);
  // Loading nothing leaves power 0 and an empty element.
  EXPECT_EQ(fresh.element, "");
}

TEST_F(DuelBoard, GetOppositeNamesTheElementThatBeatsTheSlot) {
  struct Case {
    int element;
    int opposite;
  };
  // The four elements form a cycle: Fire beats Wind, Water beats Fire, Dirt beats Water, and Wind
  // beats Dirt.
  for (const auto& c : {Case{Wind, Fire}, Case{Fire, Water}, Case{Water, Dirt}, Case{Dirt, Wind}}) {
    CardSlot slot(0, 0);
    slot.load(&m(), 0, c.element);
    EXPECT_EQ(slot.getOpposite(), c.opposite) << c.element;
  }
  // A slot that was never loaded has no opposite.
  EXPECT_EQ(CardSlot(0, 0).getOpposite(), -1);
}

TEST_F(DuelBoard, MInBoxIsStrict) {
  // The pointer at (20, 15) lies exactly on the first box's right edge and on the third box's top
  // edge.
  h.input().mouseMove(20, 15);
  h.frames(1);
  EXPECT_FALSE(d().mInBox(10, 10, 20, 20));
  // Moving the right edge to 21 puts x = 20 inside, which shows the test fails only on the edge
  // itself.
  EXPECT_TRUE(d().mInBox(10, 10, 21, 20));
  EXPECT_FALSE(d().mInBox(10, 15, 21, 20));
}

}  // namespace
