// The scripted card-duel player.
#include "support/Player.hpp"

#include <limits>

#include "rooms/Level.hpp"
#include "rooms/RoomManager.hpp"
#include "rooms/level/Card.hpp"
#include "rooms/level/CardSlot.hpp"
#include "rooms/level/MovingCard.hpp"
#include "support/Harness.hpp"
#include "utils/Timer.hpp"

namespace testkit {

namespace {

// The four elements form a cycle: Water beats Fire, Fire beats Wind, Wind beats Dirt, Dirt beats
// Water. Any other pair, same elements included, beats neither way.
bool beats(const std::string& a, const std::string& b) {
  return (a == "Water" && b == "Fire") || (a == "Fire" && b == "Wind") || (a == "Wind" && b == "Dirt") ||
         (a == "Dirt" && b == "Water");
}

// What a card placed in a column is expected to win or lose there when the column strikes.
double gain(const rooms::level::Card& card, const rooms::level::CardSlot& opposite) {
  if (opposite.empty) return card.power - 2.0;  // the opponent's answer is unknown: about 2 on average
  // For example, Water of power 3 against Fire of power 4 gives mine = 6 and theirs = 4, a gain of
  // 2.
  const double mine = beats(card.element, opposite.element) ? 2.0 * card.power : card.power;
  const double theirs = beats(opposite.element, card.element) ? 2.0 * opposite.power : opposite.power;
  return mine - theirs;
}

// Screen centres of a hand card and of a player's slot.
constexpr double handX(int i) { return 52 + 140 * i + 68; }
// Worked values: hand card 2 is clicked at (400, 388), and slot 0 at (254, 122).
constexpr double handY = 296 + 92;
constexpr double slotX(int j) { return 220 + 72 * j + 34; }
constexpr double slotY = 76 + 46;

}  // namespace

void Player::frame() {
  h_.frames(1);
  ++frames;
}

bool Player::canPlay() const {
  const rooms::Level& duel = *manager_.game;
  // While the manager's alarm is counting, a fade is running, and no card is played.
  const bool fading = manager_.alarm && manager_.alarm->alarm != -1;
  return !fading && duel.m_card->stop && !duel.inAtack && !duel.show_box && !duel.show_bad_box;
}

void Player::placeOneCard(Aim aim) {
  const rooms::Level& duel = *manager_.game;
  int bestCard = -1;
  int bestSlot = -1;
  double best =
      aim == Aim::Win ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  // Every hand card is tried against every empty slot of the player's row. The strict comparison
  // keeps the first pair found on a tie, which is the lowest slot and then the lowest card. The
  // starting infinity means the first candidate is always taken.
  for (int j = 0; j < 5; ++j) {
    if (!duel.my_cards[std::size_t(j)]->empty) continue;
    for (int i = 0; i < 5; ++i) {
      const double g = gain(*duel.cards[std::size_t(i)], *duel.enemy_cards[std::size_t(j)]);
      if (aim == Aim::Win ? g > best : g < best) {
        best = g;
        bestCard = i;
        bestSlot = j;
      }
    }
  }
  // When no slot is empty, the player still waits a frame, so the frame count advances and
  // playDuel cannot spin without end.
  if (bestSlot < 0) {
    frame();
    return;
  }
  // A frame is stepped between the two clicks, so the picked card is taken before the slot is
  // clicked.
  h_.input().click(handX(bestCard), handY);
  frame();
  h_.input().click(slotX(bestSlot), slotY);
  frame();
  ++placements;
}

Player::Result Player::playDuel(Aim aim, int frameLimit) {
  const std::int64_t until = frames + frameLimit;
  while (frames < until && manager_.level == rooms::Rooms::game) {
    const rooms::Level& duel = *manager_.game;
    // The result is read when a box first appears. The player then waits until the box has gone,
    // so the caller resumes after it. `duel` is a reference, so its fields are read fresh each
    // frame.
    if (duel.show_box || duel.show_bad_box) {
      const Result result = duel.show_bad_box ? Result::Lost : Result::Won;
      while (frames < until && (duel.show_box || duel.show_bad_box)) frame();
      return result;
    }
    if (canPlay()) {
      placeOneCard(aim);
    } else {
      frame();
    }
  }
  // This is reached when `frameLimit` frames have passed, or the room is no longer the game.
  return Result::Unfinished;
}

}  // namespace testkit
