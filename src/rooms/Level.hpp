// The card duel, the room "game": the board, its input, and the rules from the deal to the result box.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rooms/Battles.hpp"
#include "rooms/Room.hpp"

namespace gale2d::utils {
class Image;
}
namespace utils {
class Button;
class Timer;
}  // namespace utils

namespace rooms {

class RoomManager;

namespace level {
class Card;
class CardSlot;
class Healthbar;
class MovingCard;
}  // namespace level

class Level : public Room {
 public:
  // Names the post-duel scene that follows; any name but "battle1_final" ... "battle7_final" is ignored.
  void setBattle(const std::string& name);
  // The element bonuses: mark the player's filled slots of Fire, Water, Wind or Dirt and empty the bar.
  void fire_up();
  void water_up();
  void light_up();
  void grass_up();
  void load(RoomManager& manager) override;
  void update(double dt) override;
  // A fresh duel: new hand, ten empty slots, full health bars, empty special bar.
  void reset();
  // Takes down any result box and drops its pending step, so that a duel begun after a room switch is
  // played out and not decided by a box a late click started in the last one.
  void dropResult();
  // Starts a strike round: the first column strikes 120 alarm steps from now.
  void cardAtack();
  void draw() override;
  // Whether the selected card would beat, or be beaten by, the opponent's card in column i.
  bool elemIf(std::int32_t i);
  bool elemIfNeg(std::int32_t i);
  // Whether the pointer lies strictly inside the box.
  bool mInBox(double x1, double y1, double x2, double y2);
  void keyboard(const std::string& key, bool isrepeat) override;
  void mouse(double x, double y, const std::string& button) override;
  void setRandomCards();
  void setRandomEnemyCard();
  // The opponent's answer: a new card in a random empty column of its row; then the result check.
  void setRandomCard();
  void checkFinal();
  void bad_final();
  void final();
  void checkElements();
  // Asks for the post-duel scene; with none named, asks for nothing.
  void gotoRoom(std::optional<Battles> battle);
  // A uniformly random entry of a list that must not be empty.
  std::int32_t choose(const std::vector<std::int32_t>& list);
  void checkAllCards();
  void clearCards();

  RoomManager* manager = nullptr;
  std::shared_ptr<gale2d::utils::Image> background;
  std::vector<std::shared_ptr<level::Card>> cards;
  std::shared_ptr<level::Card> move_card;
  std::int32_t move_i = -1;
  std::vector<std::shared_ptr<level::CardSlot>> my_cards;
  std::vector<std::shared_ptr<level::CardSlot>> enemy_cards;
  std::int32_t enemy_health = 45;
  std::int32_t health = 45;
  std::int32_t enemy_atack = 0;
  std::int32_t atack = 0;
  std::shared_ptr<level::Healthbar> my_healthbar;
  std::shared_ptr<level::Healthbar> enemy_healthbar;
  std::shared_ptr<level::Healthbar> special_healthbar;
  std::int32_t xp = 0;
  std::optional<Battles> current_battle;
  bool inAtack = false;
  std::int32_t currentAttackCard = 0;
  bool canBonus = false;
  std::shared_ptr<utils::Timer> alarm;
  std::shared_ptr<utils::Button> fire_button;
  std::shared_ptr<utils::Button> water_button;
  std::shared_ptr<utils::Button> light_button;
  std::shared_ptr<utils::Button> grass_button;
  std::shared_ptr<utils::Timer> final_alarm;
  bool show_box = false;
  bool show_bad_box = false;
  std::int32_t final_counter = 0;
  bool rising = false;
  double start_x = 0;
  double start_y = 0;
  std::shared_ptr<level::MovingCard> m_card;
  bool ultimate = false;

 private:
  void strike();
  void winStep();
  void lossStep();
  void bonus(const std::string& element);
  // One column of the deal: a hand card, the player's slot and the opponent's slot, all new.
  void dealColumn(std::int32_t i, bool append);
  // Both cards of column i, when both are on the board; the winner by the element matrix is doubled.
  void applyElements(std::int32_t i);
};

}  // namespace rooms
