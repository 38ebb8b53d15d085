// The duel's rules: the element matrix, the strike round's rhythm, the bars, the special bar and its
// bonus, the win and loss boxes and what follows them, and the seventh opponent.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <vector>

#include "rooms/DuelFixture.hpp"

using namespace testgame;

namespace {

// Exercises the duel's rules by setting slots, bars and flags directly on the level. Each test
// then either calls a rule method (checkElements, cardAtack, checkFinal, setRandomCard, setBattle)
// or runs frames through the harness. fillRows and setColumn place cards through the fixture's
// put, with no flight, and framesWhile runs frames while a condition holds and answers how many it
// ran. Tests that loop over cases wait for the attack, box or alarm to clear at the end of each
// case. Some also re-enter the duel or change room at the start of a case.
class DuelRules : public DuelFixture {
 protected:
  // Player's slots 0..4 filled with these (type, element), the opponent's with theirs.
  void fillRows(int myType, int myElement, int theirType, int theirElement) {
    // Every column gets the same pair: the player's (myType, myElement) against the opponent's
    // (theirType, theirElement).
    for (int i = 0; i < 5; ++i) setColumn(i, myType, myElement, theirType, theirElement);
  }
  // Runs frames until the result box of the ending strike has come and gone, or a limit.
  int framesWhile(const std::function<bool()>& condition, int limit = 1000) {
    int n = 0;
    // The condition is tested before each frame, so an already false condition runs no frame and
    // answers 0. The limit stops a condition that never clears.
    while (condition() && n < limit) {
      h.frames(1);
      ++n;
    }
    return n;
  }
};

TEST_F(DuelRules, ElementMatrixDoublesTheWinnerFromItsBasePower) {
  struct Case {
    int mine, theirs;
    int myPower, theirPower;  // after the rules, from base powers 1 (mine) and 2 (theirs)
  };
  // Type 0 has base power 1 and type 2 has base power 2, and the winner of a column doubles. Water
  // beats Fire, Dirt beats Water, Wind beats Dirt and Fire beats Wind; every other pair ties. For
  // example, {Fire, Water}: the opponent's Water beats Fire, so theirs goes from 2 to 4 and mine
  // stays 1.
  const std::vector<Case> cases = {
      {Fire, Fire, 1, 2},  {Fire, Water, 1, 4},  {Fire, Dirt, 1, 2},  {Fire, Wind, 2, 2},
      {Water, Fire, 2, 2}, {Water, Water, 1, 2}, {Water, Dirt, 1, 4}, {Water, Wind, 1, 2},
      {Dirt, Fire, 1, 2},  {Dirt, Water, 2, 2},  {Dirt, Dirt, 1, 2},  {Dirt, Wind, 1, 4},
      {Wind, Fire, 1, 4},  {Wind, Water, 1, 2},  {Wind, Dirt, 2, 2},  {Wind, Wind, 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mine " << c.mine << " theirs " << c.theirs);
    setColumn(2, 0, c.mine, 2, c.theirs);
    d().checkElements();
    // A second pass must not double again, so a winning card of mine stays at 2 and not 4.
    d().checkElements();  // deciding a column twice changes nothing
    const auto& mine = *d().my_cards[2];
    const auto& theirs = *d().enemy_cards[2];
    EXPECT_EQ(mine.power, c.myPower);
    EXPECT_EQ(theirs.power, c.theirPower);
    // The doubled flag must match the power exactly: set when mine reached 2, or when theirs
    // reached 4.
    EXPECT_EQ(mine.doubled, c.myPower == 2);
    EXPECT_EQ(theirs.doubled, c.theirPower == 4);
  }
}

TEST_F(DuelRules, AnEmptySideLeavesTheColumnUndecided) {
  setColumn(0, 0, Water, 2, Fire);
  // The opponent's slot still holds Fire but is marked empty. Water, which would win, must
  // therefore stay at power 1.
  d().enemy_cards[0]->empty = true;
  d().checkElements();
  EXPECT_EQ(d().my_cards[0]->power, 1);
  EXPECT_FALSE(d().my_cards[0]->doubled);
}

TEST_F(DuelRules, FirstStrike119FramesAfterTheFifthArrivalThenEvery60AndRowsEmptyAfter) {
  // Four Fire-against-Fire columns are filled and the opponent's slot 4 is emptied. Playing card 0
  // into slot 4 is then the fifth arrival, and frames are counted from after it lands.
  for (int i = 0; i < 4; ++i) setColumn(i, 0, Fire, 0, Fire);
  d().enemy_cards[4]->empty = true;
  play(0, 4);
  ASSERT_FALSE(d().my_cards[4]->empty);
  // A strike empties the player's slot of its column; nothing else does.
  std::vector<int> strikes;
  auto filled = [&] {
    int n = 0;
    for (auto& slot : d().my_cards) n += slot->empty ? 0 : 1;
    return n;
  };
  int last = filled();
  ASSERT_EQ(last, 5);
  for (int f = 1; f <= 400; ++f) {
    h.frames(1);
    // A strike shows up as a drop in the number of the player's filled slots.
    if (filled() < last) strikes.push_back(f);
    last = filled();
  }
  // The first strike comes on frame 119 and then one comes every 60 frames: 119 + 60 * 4 = 359,
  // one strike per column.
  EXPECT_EQ(strikes, (std::vector<int>{119, 179, 239, 299, 359}));
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(d().my_cards[std::size_t(i)]->empty);
    EXPECT_TRUE(d().enemy_cards[std::size_t(i)]->empty);
  }
  // After the round, the attack flag is off, the column index is back to 0 and the alarm is idle
  // at -1.
  EXPECT_FALSE(d().inAtack);
  EXPECT_EQ(d().currentAttackCard, 0);
  EXPECT_EQ(d().alarm->alarm, -1);
}

TEST_F(DuelRules, AStrikeTakesEachSidesPowerFromTheOtherBarAndALostColumnFillsTheSpecialBar) {
  // The player's Water of base 1 against the opponent's Fire of 3: the Water doubles to 2.
  fillRows(0, Fire, 0, Fire);
  setColumn(0, 0, Water, 4, Fire);
  d().checkElements();
  d().special_healthbar->variable = 6;
  // The first strike lands within the 120 frames below.
  d().cardAtack();
  h.frames(120);
  // Each bar loses the other side's power: the player's 45 - 3 = 42 and the opponent's 45 - 2 =
  // 43. The lost column raises the special bar from 6 to 7.
  EXPECT_EQ(d().my_healthbar->variable, 42);
  EXPECT_EQ(d().enemy_healthbar->variable, 43);
  EXPECT_EQ(d().special_healthbar->variable, 7);
  EXPECT_FALSE(d().canBonus) << "filling the bar is not yet the bonus";
  EXPECT_TRUE(d().inAtack);
  h.frames(60);  // an equal column: one from each bar, the special bar unchanged
  // Fire against Fire with type 0 on both sides costs each bar 1.
  EXPECT_EQ(d().my_healthbar->variable, 41);
  EXPECT_EQ(d().enemy_healthbar->variable, 42);
  EXPECT_EQ(d().special_healthbar->variable, 7);
  EXPECT_FALSE(d().canBonus);
}

TEST_F(DuelRules, ALostColumnWithAFullBarEnablesTheBonusAndOnlyTheElementsButtonUsesIt) {
  struct Case {
    const char* button;
    double x, y;
    int element;
  };
  // Each case presses one element button at its screen point and re-enters the duel room first.
  const std::vector<Case> cases = {
      {"Fire", 90, 77, Fire}, {"Water", 89, 224, Water}, {"Wind", 705, 223, Wind}, {"Dirt", 705, 80, Dirt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    m().changeRoom("game");
    d().special_healthbar->variable = 7;
    // Type 0 Fire against type 4 Fire loses column 0. The special bar is already 7, so it stays 7
    // and the bonus is enabled instead.
    fillRows(0, Fire, 4, Fire);
    d().cardAtack();
    h.frames(120);
    EXPECT_EQ(d().special_healthbar->variable, 7);
    ASSERT_TRUE(d().canBonus);
    // One filled slot of each element in the columns not yet struck, plus an empty one of this element.
    put(*d().my_cards[1], 0, Fire);
    put(*d().my_cards[2], 0, Water);
    put(*d().my_cards[3], 0, Dirt);
    put(*d().my_cards[4], 0, Wind);
    // Slot 0 keeps this case's element but is marked empty. Only the one filled slot of the same
    // element among slots 1 to 4 may be doubled.
    put(*d().my_cards[0], 0, c.element);
    d().my_cards[0]->empty = true;
    click(c.x, c.y);
    for (int i = 0; i < 5; ++i) {
      const auto& slot = *d().my_cards[std::size_t(i)];
      EXPECT_EQ(slot.doubled, !slot.empty && slot.element == d().my_cards[0]->element) << "slot " << i;
      EXPECT_EQ(slot.power, 1) << "the bonus changes no power";
    }
    EXPECT_FALSE(d().canBonus);
    // Using the bonus clears it and empties the special bar to 0.
    EXPECT_EQ(d().special_healthbar->variable, 0);
    // Without the bonus the button does nothing.
    for (auto& slot : d().my_cards) slot->doubled = false;
    click(c.x, c.y);
    for (auto& slot : d().my_cards) EXPECT_FALSE(slot->doubled);
    // The attack runs out before the next case starts.
    framesWhile([&] { return d().inAtack; });
  }
}

TEST_F(DuelRules, WinBoxShowsFor129FramesIgnoringPressesThenAsksForThePostDuelScene) {
  world.enterDuel("battle3_final");
  fillRows(0, Fire, 0, Fire);
  // Five Fire-against-Fire strikes of 1 each take the opponent's bar from 2 to -3.
  d().enemy_healthbar->variable = 2;
  d().cardAtack();
  h.frames(360);  // the fifth strike and the check come 360 frames on
  ASSERT_TRUE(d().show_box);
  int shown = 1;
  bool pressed = false;
  // shown counts the frames the box stays up, starting from 1 for the frame it appeared. On frame
  // 60 a click runs the frame instead of a bare one.
  while (d().show_box && shown < 300) {
    if (shown == 60) {
      click(cardX(1), cardY);
      pressed = true;
    } else {
      h.frames(1);
    }
    if (d().show_box) ++shown;
    // No room may be asked for before the box has been up for 129 frames.
    if (shown < 129) {
      EXPECT_TRUE(m().asked.empty());
    }
  }
  EXPECT_TRUE(pressed);
  EXPECT_EQ(shown, 129);
  // The click made while the win box was up selected no card.
  EXPECT_EQ(d().move_card, nullptr);
  // The post-duel scene asked for is the battle's own name.
  EXPECT_EQ(m().asked, std::vector<std::string>{"battle3_final"});
  EXPECT_EQ(d().enemy_healthbar->variable, -3);  // bars are not clamped
}

TEST_F(DuelRules, LossBoxKeepsPressesThenDealsAgainInDuelsOneToSixAndGoesOnInTheSeventh) {
  struct Case {
    const char* battle;
    std::vector<std::string> asked;
  };
  // Losing battle3_final deals again and asks for no room, while losing battle7_final asks for its
  // name.
  for (const auto& c : {Case{"battle3_final", {}}, Case{"battle7_final", {"battle7_final"}}}) {
    SCOPED_TRACE(c.battle);
    m().asked.clear();
    world.enterDuel(c.battle);
    fillRows(0, Fire, 0, Fire);
    // One strike of 1 empties the player's bar.
    d().my_healthbar->variable = 1;
    d().cardAtack();
    h.frames(360);
    ASSERT_TRUE(d().show_bad_box);
    click(cardX(2), cardY);
    EXPECT_EQ(d().move_card, d().cards[2]) << "the loss box lets presses through";
    // A copy of the hand's card pointers, compared after the redeal.
    const auto oldHand = d().cards;
    framesWhile([&] { return d().show_bad_box; });
    EXPECT_EQ(m().asked, c.asked);
    EXPECT_EQ(d().current_battle, rooms::battleFromName(c.battle));
    if (c.asked.empty()) {
      // A redeal resets both bars to 45, gives the hand new card objects and clears the selection.
      EXPECT_EQ(d().my_healthbar->variable, 45);
      EXPECT_EQ(d().enemy_healthbar->variable, 45);
      EXPECT_NE(d().cards[0], oldHand[0]);
      EXPECT_EQ(d().move_card, nullptr);
    }
    // The attack and the manager's alarm must finish before the next case enters a duel.
    framesWhile([&] { return d().inAtack || m().alarm->alarm != -1; });
  }
}

TEST_F(DuelRules, BothBarsDownAtOneCheckEndsInTheLossWithoutLeavingTheWinBoxUp) {
  // With equal type 4 powers and bars of 3, the first strike brings both bars down together. At
  // the check, the loss wins over the win.
  fillRows(4, Fire, 4, Fire);
  d().my_healthbar->variable = 3;
  d().enemy_healthbar->variable = 3;
  d().cardAtack();
  h.frames(360);
  EXPECT_FALSE(d().show_box);
  EXPECT_TRUE(d().show_bad_box);
  framesWhile([&] { return d().show_bad_box; });
  EXPECT_FALSE(d().show_box);
  EXPECT_TRUE(m().asked.empty());
  EXPECT_EQ(d().my_healthbar->variable, 45);
  click(cardX(0), cardY);
  // After the loss box the duel is still playable: the bar is back at 45 and presses still select.
  EXPECT_EQ(d().move_card, d().cards[0]) << "the duel is still playable";
}

TEST_F(DuelRules, AResultBoxStartedAgainDuringTheFadeDoesNotCarryIntoTheNextDuel) {
  struct Case {
    const char* battle;
    // Member pointers pick the bar to drop and the box to watch. For battle3_final that is the
    // opponent's bar and the win box; for battle7_final it is the player's bar and the loss box.
    std::shared_ptr<rooms::level::Healthbar> rooms::Level::*fallen;
    bool rooms::Level::*box;
  };
  for (const auto& c : {Case{"battle3_final", &rooms::Level::enemy_healthbar, &rooms::Level::show_box},
                        Case{"battle7_final", &rooms::Level::my_healthbar, &rooms::Level::show_bad_box}}) {
    SCOPED_TRACE(c.battle);
    m().asked.clear();
    world.enterDuel(c.battle);
    (d().*c.fallen)->variable = 0;
    d().checkFinal();
    framesWhile([&] { return d().*c.box; });
    // The ended duel asks for its battle's scene exactly once.
    ASSERT_EQ(m().asked, std::vector<std::string>{c.battle});
    // A card lands while the cover darkens: the opponent answers and the check finds the bar still down.
    h.frames(20);
    // setRandomCard runs the check again while the bar is still down, which puts the box back up.
    d().setRandomCard();
    ASSERT_TRUE(d().*c.box);
    // The room switch must come before this second box has been up for 129 frames.
    const int left = framesWhile([&] { return m().level == rooms::Rooms::game; });
    ASSERT_LT(left, 129) << "the switch should come while the box is up";

    // The fresh duel must show no box, have an idle final alarm with its counter at 0, take
    // presses, and ask for nothing after 300 idle frames.
    world.enterDuel("battle4_final");
    EXPECT_FALSE(d().show_box);
    EXPECT_FALSE(d().show_bad_box);
    EXPECT_EQ(d().final_alarm->alarm, -1);
    EXPECT_EQ(d().final_counter, 0);
    click(cardX(1), cardY);
    EXPECT_EQ(d().move_card, d().cards[1]) << "the new duel takes presses";
    h.frames(300);
    EXPECT_EQ(m().asked, std::vector<std::string>{c.battle}) << "nothing ends a duel nobody played";
    EXPECT_EQ(d().my_healthbar->variable, 45);
    // The manager's alarm must finish before the next case.
    framesWhile([&] { return m().alarm->alarm != -1; });
  }
}

TEST_F(DuelRules, AWinBeforeAnySetBattleAsksForNoRoomAndTheDuelStaysPlayable) {
  // Resetting the optional leaves the duel with no battle set, so a win has no scene to ask for.
  d().current_battle.reset();
  fillRows(0, Fire, 0, Fire);
  d().enemy_healthbar->variable = 1;
  d().checkFinal();
  framesWhile([&] { return d().show_box; });
  EXPECT_TRUE(m().asked.empty());
  click(cardX(0), cardY);
  EXPECT_EQ(d().move_card, d().cards[0]);
}

TEST_F(DuelRules, TheOpponentAnswersInAnEmptyColumnOrNotAtAllButTheCheckAlwaysRuns) {
  // Slots are recorded by address. setRandomCard must swap exactly one slot for a new, filled
  // object at the opponent's row y 168.
  const std::set<rooms::level::CardSlot*> before = {d().enemy_cards[0].get(), d().enemy_cards[1].get(),
                                                    d().enemy_cards[2].get(), d().enemy_cards[3].get(),
                                                    d().enemy_cards[4].get()};
  d().setRandomCard();
  int replaced = 0;
  for (auto& slot : d().enemy_cards) {
    if (!before.count(slot.get())) {
      ++replaced;
      EXPECT_FALSE(slot->empty);
      EXPECT_EQ(slot->y, 168);
    }
  }
  EXPECT_EQ(replaced, 1);

  // With every slot filled, nothing is replaced, which is checked by comparing the shared
  // pointers. The final check still runs and finds the opponent's bar at 0.
  for (auto& slot : d().enemy_cards) slot->empty = false;
  const auto full = d().enemy_cards;
  d().enemy_healthbar->variable = 0;
  d().setRandomCard();
  EXPECT_EQ(d().enemy_cards, full);
  EXPECT_TRUE(d().show_box);
}

TEST_F(DuelRules, TheSeventhOpponentPlaysPowerTwoOrThreeOfTheElementThatBeatsItsColumn) {
  world.enterDuel("battle7_final");
  // Each key is beaten by its value: the seventh opponent must play the value in a column whose
  // player card holds the key.
  const std::map<std::string, std::string> beatenBy = {
      {"Fire", "Water"}, {"Water", "Dirt"}, {"Dirt", "Wind"}, {"Wind", "Fire"}};
  // Twelve rounds cover the random choices. Each round empties the opponent's row first, so every
  // column is open.
  for (int round = 0; round < 12; ++round) {
    for (auto& slot : d().enemy_cards) slot->empty = true;
    const auto before = d().enemy_cards;
    d().setRandomCard();
    for (std::size_t c = 0; c < 5; ++c) {
      // Columns the opponent did not play in are skipped.
      if (d().enemy_cards[c] == before[c]) continue;
      const auto& theirs = *d().enemy_cards[c];
      EXPECT_TRUE(theirs.last_power == 2 || theirs.last_power == 3) << theirs.last_power;
      EXPECT_EQ(theirs.element, beatenBy.at(d().my_cards[c]->element)) << "column " << c;
    }
  }
}

TEST_F(DuelRules, SetBattleNamesThePostDuelSceneAndTheSeventhDuel) {
  struct Step {
    const char* name;
    std::optional<rooms::Battles> battle;
    bool ultimate;
  };
  // The steps run in order on the same level. A known name sets the battle, and ultimate is set
  // only for battle7_final. The unknown names menu and battle8_final leave battle3_final in place.
  const std::vector<Step> steps = {
      {"battle7_final", rooms::Battles::battle7_final, true},
      {"battle3_final", rooms::Battles::battle3_final, false},
      {"menu", rooms::Battles::battle3_final, false},
      {"battle8_final", rooms::Battles::battle3_final, false},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    d().setBattle(s.name);
    EXPECT_EQ(d().current_battle, s.battle);
    EXPECT_EQ(d().ultimate, s.ultimate);
  }
}

}  // namespace
