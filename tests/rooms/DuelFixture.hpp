// A seeded duel made current in a headless game, with the clicks a player would make.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "kit/Random.hpp"
#include "rooms/GameWorld.hpp"
#include "rooms/Level.hpp"
#include "rooms/level/Card.hpp"
#include "rooms/level/CardSlot.hpp"
#include "rooms/level/Healthbar.hpp"
#include "rooms/level/MovingCard.hpp"
#include "support/Harness.hpp"
#include "utils/Timer.hpp"

namespace testgame {

class DuelFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::Random::seed(20240611);
    world.enterDuel();
  }

  rooms::Level& d() { return world.duel(); }
  RecordingManager& m() { return *world.manager; }

  // Screen points a player would click: the middle of hand card i and of the player's slot i.
  static double cardX(int i) { return 52 + 140 * i + 68; }
  static constexpr double cardY = 388;
  static double slotX(int i) { return 220 + 72 * i + 34; }
  static constexpr double slotY = 122;

  void click(double x, double y) {
    h.input().click(x, y);
    h.frames(1);
  }
  // Selects hand card `card`, sends it to slot `slot` and runs the frames until it lands; answers the
  // flight's frames, counting the frame of the click on the slot as the first.
  int play(int card, int slot) {
    click(cardX(card), cardY);
    click(slotX(slot), slotY);
    int frames = 1;
    while (!d().m_card->stop && frames < 300) {
      h.frames(1);
      ++frames;
    }
    return frames;
  }
  // Puts a card straight on a slot, as an arrival or the opponent's answer would.
  static void put(rooms::level::CardSlot& slot, int type, int element) {
    slot.load(slot.manager, type, element);
  }
  void setColumn(int i, int myType, int myElement, int theirType, int theirElement) {
    put(*d().my_cards[std::size_t(i)], myType, myElement);
    put(*d().enemy_cards[std::size_t(i)], theirType, theirElement);
  }

  testkit::Harness h;
  GameWorld world{h};
};

// Element indices of the card sheet.
enum Element { Fire = 0, Water = 1, Dirt = 2, Wind = 3 };

}  // namespace testgame
