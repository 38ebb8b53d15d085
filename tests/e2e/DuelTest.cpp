// The card duel end to end: the real program on the headless back end, a pre-duel scene's request for
// the duel, then a scripted player who clicks where a person would, to a win and to a loss. Checked are
// the rooms asked for, probe pixels of the board, the bars and the boxes, and the sounds.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "Main.hpp"
#include "gale2d/Gale.hpp"
#include "gale2d/Handler.hpp"
#include "gale2d/utils/Image.hpp"
#include "gale2d/utils/Quad.hpp"
#include "kit/Random.hpp"
#include "kit/backend/headless/HeadlessAudio.hpp"
#include "kit/display/BitmapData.hpp"
#include "rooms/Level.hpp"
#include "rooms/RoomManager.hpp"
#include "rooms/level/Card.hpp"
#include "rooms/level/CardSlot.hpp"
#include "rooms/level/Healthbar.hpp"
#include "rooms/level/MovingCard.hpp"
#include "rooms/level/Tilesets.hpp"
#include "support/Harness.hpp"
#include "utils/Timer.hpp"

namespace {

using kit::backend::HeadlessAudio;
using rooms::Rooms;

bool beats(const std::string& a, const std::string& b) {
  return (a == "Water" && b == "Fire") || (a == "Fire" && b == "Wind") || (a == "Wind" && b == "Dirt") ||
         (a == "Dirt" && b == "Water");
}

// The colour of a picture's art pixel, as it must show on the canvas wherever that pixel is painted.
std::uint32_t art(const std::shared_ptr<gale2d::utils::Image>& image, int x, int y) {
  return image->_bitmapData->getPixel32(x, y);
}

class DuelEndToEnd : public ::testing::Test {
 protected:
  enum class Aim { Win, Lose };

  void boot(std::uint64_t seed) {
    kit::Random::seed(seed);
    h.bootGame();
    m = Main::roomManager();
    ASSERT_NE(m, nullptr);
    ASSERT_NE(HeadlessAudio::installed(), nullptr);
  }
  rooms::Level& duel() { return *m->game; }
  void frame() { h.frames(1); }
  bool fading() const { return m->alarm->alarm != -1; }
  void runFade() {
    for (int f = 0; f < 600 && fading(); ++f) frame();
  }
  // What a pre-duel scene's last click does: name the post-duel scene, then ask for the duel.
  void enterDuel(const std::string& battle) {
    duel().setBattle(battle);
    m->setRoom("game");
    runFade();
    ASSERT_EQ(m->level, Rooms::game);
    ASSERT_LE(m->alpha, 0.0);
  }
  int soundsOf(const std::string& word) {
    int n = 0;
    for (const auto& p : HeadlessAudio::installed()->played()) n += p.path.find(word) != std::string::npos;
    return n;
  }
  std::uint32_t canvas(double x, double y) { return h.canvasPixel(int(x), int(y)); }

  // One card from the hand to an empty slot, chosen to gain most (or least) against the opponent's row,
  // by two clicks at the middle of the card and of the slot. False when no slot is free.
  bool placeOne(Aim aim) {
    int bestCard = -1, bestSlot = -1;
    double best = -std::numeric_limits<double>::infinity();
    for (int j = 0; j < 5; ++j) {
      if (!duel().my_cards[std::size_t(j)]->empty) continue;
      const auto& theirs = *duel().enemy_cards[std::size_t(j)];
      for (int i = 0; i < 5; ++i) {
        const auto& card = *duel().cards[std::size_t(i)];
        double gain = card.power - 2.0;  // an open column: the answer is about 2
        if (!theirs.empty) {
          gain = (beats(card.element, theirs.element) ? 2.0 : 1.0) * card.power -
                 (beats(theirs.element, card.element) ? 2.0 : 1.0) * theirs.power;
        }
        if (aim == Aim::Lose) gain = -gain;
        if (gain > best) {
          best = gain;
          bestCard = i;
          bestSlot = j;
        }
      }
    }
    if (bestSlot < 0) return false;
    h.input().click(52 + 140 * bestCard + 68, 388);
    frame();
    h.input().click(220 + 72 * bestSlot + 34, 122);
    frame();
    ++placed;
    return true;
  }
  // Plays until a result box shows; false when none does within the limit.
  bool playToABox(Aim aim, int limit = 40000) {
    for (int f = 0; f < limit; ++f) {
      if (duel().show_box || duel().show_bad_box) return true;
      const bool ready = duel().m_card->stop && !duel().inAtack && duel().alarm->alarm == -1 && !fading();
      if (!(ready && placeOne(aim))) frame();
    }
    return false;
  }

  // The board, the two health bars and a freshly placed card show as their pictures say.
  void expectBoardAndBars() {
    const auto board = duel().background;
    ASSERT_TRUE(board && board->_bitmapData);
    for (auto [x, y] : {std::pair{8, 300}, {90, 77}, {705, 223}, {600, 280}}) {
      EXPECT_EQ(canvas(x, y), art(board, x / 4, y / 4)) << "board at " << x << "," << y;
    }
    for (const auto* bar : {duel().my_healthbar.get(), duel().enemy_healthbar.get()}) {
      // The bar's last art column: the full picture while the bar is full, the empty one once it is not.
      const int col = bar->width - 1, row = bar->height / 2;
      const auto& shown = bar->variable >= bar->max_variable ? bar->sprite : bar->background;
      EXPECT_EQ(canvas(bar->x - 16 + 4 * col + 2, bar->y - 16 + 4 * row + 2), art(shown, col, row))
          << "bar at " << bar->y << " holding " << bar->variable;
    }
  }

  testkit::Harness h;
  std::shared_ptr<rooms::RoomManager> m;
  int placed = 0;
};

TEST_F(DuelEndToEnd, AWonDuelShowsTheWinBoxThenItsPostDuelSceneAndALostOneIsDealtAgain) {
  boot(1);
  enterDuel("battle1_final");
  frame();
  expectBoardAndBars();
  const int clicksBefore = soundsOf("dialog");

  // A first card, watched as it lands: the slot then shows the card's tile at half the hand size.
  ASSERT_TRUE(placeOne(Aim::Win));
  while (!duel().m_card->stop) frame();
  frame();
  for (int j = 0; j < 5; ++j) {
    const auto& slot = *duel().my_cards[std::size_t(j)];
    if (slot.empty) continue;
    const auto sheet = rooms::level::Tilesets::getTileset();
    EXPECT_EQ(canvas(slot.x + 2 * 17 + 1, slot.y + 2 * 23 + 1),
              art(sheet, int(slot.sprite->_x) + 17, int(slot.sprite->_y) + 23));
  }

  ASSERT_TRUE(playToABox(Aim::Win));
  ASSERT_TRUE(duel().show_box) << "the greedy player should win this deal";
  const auto box = rooms::level::Tilesets::getFinal();
  EXPECT_EQ(canvas(400, 240), art(box, 100, 60));
  EXPECT_LE(duel().enemy_healthbar->variable, 0);
  EXPECT_EQ(soundsOf("dialog"), clicksBefore) << "the duel makes no click";

  int shown = 1;
  while (duel().show_box && shown < 400) {
    frame();
    shown += duel().show_box ? 1 : 0;
  }
  EXPECT_EQ(shown, 129);
  EXPECT_EQ(m->roomToChange, "battle1_final");
  runFade();
  EXPECT_EQ(m->level, Rooms::battle1_final);
  // The post-duel scene shows its first line without a click and clicks to the next.
  h.input().click(400, 240);
  frame();
  frame();
  EXPECT_EQ(soundsOf("dialog"), clicksBefore + 1);

  // The same player aiming to lose the next duel: the loss box, then a new deal in the same room.
  const int clicks = soundsOf("dialog");
  enterDuel("battle2_final");
  ASSERT_TRUE(playToABox(Aim::Lose));
  ASSERT_TRUE(duel().show_bad_box) << "the player aiming to lose should lose this deal";
  EXPECT_EQ(canvas(400, 240), art(rooms::level::Tilesets::getLose(), 100, 60));
  const auto oldHand = duel().cards;
  while (duel().show_bad_box) frame();
  EXPECT_EQ(m->level, Rooms::game);
  EXPECT_EQ(m->roomToChange, "game") << "no room is asked for after a lost duel";
  EXPECT_FALSE(fading());
  EXPECT_EQ(duel().my_healthbar->variable, 45);
  EXPECT_EQ(duel().enemy_healthbar->variable, 45);
  EXPECT_NE(duel().cards[0], oldHand[0]);
  frame();
  expectBoardAndBars();
  EXPECT_EQ(soundsOf("dialog"), clicks);
  EXPECT_GE(soundsOf("theme"), 1);
}

TEST_F(DuelEndToEnd, ACardPlacedDuringTheFadeAfterAWinLeavesTheNextDuelToBePlayed) {
  boot(1);
  enterDuel("battle1_final");
  ASSERT_TRUE(playToABox(Aim::Win));
  ASSERT_TRUE(duel().show_box);
  while (duel().show_box) frame();
  ASSERT_TRUE(fading());

  // The player goes on clicking while the screen darkens: the card lands before the switch, the opponent
  // answers and the check, finding its bar still down, puts the win box up again.
  ASSERT_TRUE(placeOne(Aim::Win));
  bool boxAgain = false;
  while (m->level == Rooms::game) {
    frame();
    boxAgain = boxAgain || duel().show_box;
  }
  ASSERT_TRUE(boxAgain) << "the late card should have landed before the switch";
  EXPECT_EQ(m->level, Rooms::battle1_final);
  runFade();

  // The next duel opens clear and takes presses; nothing moves on until it is won.
  enterDuel("battle2_final");
  frame();
  EXPECT_FALSE(duel().show_box);
  EXPECT_EQ(duel().final_alarm->alarm, -1);
  expectBoardAndBars();
  h.input().click(52 + 140 * 2 + 68, 388);
  frame();
  EXPECT_EQ(duel().move_card, duel().cards[2]);
  for (int f = 0; f < 200; ++f) frame();
  EXPECT_EQ(m->roomToChange, "game");
  EXPECT_FALSE(fading());

  ASSERT_TRUE(playToABox(Aim::Win));
  ASSERT_TRUE(duel().show_box);
  EXPECT_LE(duel().enemy_healthbar->variable, 0);
  while (duel().show_box) frame();
  EXPECT_EQ(m->roomToChange, "battle2_final");
  runFade();
  EXPECT_EQ(m->level, Rooms::battle2_final);
}

TEST_F(DuelEndToEnd, ALostSeventhDuelGoesOnToItsPostDuelScene) {
  boot(7);
  enterDuel("battle7_final");
  ASSERT_TRUE(playToABox(Aim::Win));
  ASSERT_TRUE(duel().show_bad_box) << "the seventh opponent always answers with the stronger element";
  while (duel().show_bad_box) frame();
  EXPECT_EQ(m->roomToChange, "battle7_final");
  runFade();
  EXPECT_EQ(m->level, Rooms::battle7_final);
}

}  // namespace
