// The card duel: set-up, board, input, the opponent's answers, strikes and the result boxes.
#include "rooms/Level.hpp"

#include <array>
#include <cmath>

#include "gale2d/Gale.hpp"
#include "gale2d/Handler.hpp"
#include "kit/Random.hpp"
#include "kit/display/Stage.hpp"
#include "rooms/RoomManager.hpp"
#include "rooms/level/Card.hpp"
#include "rooms/level/CardSlot.hpp"
#include "rooms/level/Healthbar.hpp"
#include "rooms/level/MovingCard.hpp"
#include "rooms/level/Tilesets.hpp"
#include "utils/Button.hpp"
#include "utils/Graphics.hpp"
#include "utils/Timer.hpp"

namespace rooms {

namespace {

// Water beats Fire, Fire beats Wind, Wind beats Dirt, Dirt beats Water; nothing else wins.
bool beats(const std::string& a, const std::string& b) {
  // The relation is one-way and partial: if a beats b then b never beats a, and pairs such as
  // Water and Wind, or two equal elements, beat neither way.
  return (a == "Water" && b == "Fire") || (a == "Fire" && b == "Wind") || (a == "Wind" && b == "Dirt") ||
         (a == "Dirt" && b == "Water");
}

// The board: five columns, each with a slot of the player's above a slot of the opponent's, and a hand
// card below them.
constexpr std::int32_t columns = 5;
// Where column i's slots start: 68 wide, 4 apart.
double slotX(std::int32_t column) { return 220.0 + 72 * column; }
// The tops of the player's row of slots and of the opponent's.
constexpr double playerRowY = 76, opponentRowY = 168;
// Where hand card i starts, and the top of the hand.
double handX(std::int32_t column) { return 52.0 + 140 * column; }
// Worked positions: slotX(2) = 220 + 144 = 364, and handX(4) = 52 + 560 = 612.
constexpr double handY = 296;

// The pointer boxes over the player's slots in which a selected card shows its preview.
struct Box {
  // Only the horizontal bounds differ per column; draw() gives every box the same vertical range,
  // 81 to 160.
  double x1, x2;
};
constexpr std::array<Box, columns> previewBoxes = {
    {{225, 282}, {300, 355}, {370, 426}, {440, 500}, {510, 570}}};

// Both health bars start at and are reset to this value; the special bar counts up to fullSpecial.
constexpr std::int32_t fullHealth = 45;
constexpr std::int32_t fullSpecial = 7;

// Scales kit::Random::next() by n and truncates toward zero: a draw of 0.73 with n = 5 gives 3.
std::int32_t randomIndex(std::int32_t n) { return std::int32_t(kit::Random::next() * n); }

}  // namespace

void Level::setBattle(const std::string& name) {
  // An unknown name leaves both current_battle and ultimate as they were.
  if (const auto battle = battleFromName(name)) {
    current_battle = battle;
    ultimate = *battle == Battles::battle7_final;
  }
}

// The four buttons map onto these elements: fire to Fire, water to Water, light to Wind, grass to
// Dirt.
void Level::fire_up() { bonus("Fire"); }
void Level::water_up() { bonus("Water"); }
void Level::light_up() { bonus("Wind"); }
void Level::grass_up() { bonus("Dirt"); }

void Level::bonus(const std::string& element) {
  // Only the doubled flag is set here; power itself is left untouched.
  for (auto& slot : my_cards) {
    if (slot->element == element && !slot->empty) slot->doubled = true;
  }
  // Spending the bonus closes it again and empties the special bar, so another one needs a full
  // bar first.
  canBonus = false;
  xp = 0;
  special_healthbar->variable = 0;
}

void Level::load(RoomManager& m) {
  start_x = 0;
  start_y = 0;
  rising = false;
  m_card =
      std::make_shared<level::MovingCard>(level::MovingCard::Point{0, 0}, level::MovingCard::Point{0, 0});
  final_alarm = std::make_shared<utils::Timer>(&m);
  show_box = false;
  final_counter = 0;

  // Each button reaches the duel through the manager's game pointer at click time and runs its
  // bonus only while canBonus is set. The member-function pointer picks which element is used.
  auto makeButton = [&m](double x, double y, void (Level::*up)()) {
    auto button = std::make_shared<utils::Button>(nullptr, x, y, 150, 130, 1, 1);
    RoomManager* owner = &m;
    button->act = [owner, up] {
      if (owner->game && owner->game->canBonus) (owner->game.get()->*up)();
    };
    return button;
  };
  fire_button = makeButton(15, 12, &Level::fire_up);
  water_button = makeButton(14, 159, &Level::water_up);
  light_button = makeButton(630, 158, &Level::light_up);
  grass_button = makeButton(630, 15, &Level::grass_up);

  // Slots are dealt before the health bars are built, and reset() needs those bars, so reset()
  // must not run before load().
  enemy_health = fullHealth;
  health = fullHealth;
  xp = 0;
  canBonus = false;
  atack = 0;
  enemy_atack = 0;
  inAtack = false;
  manager = &m;
  move_card = nullptr;
  move_i = -1;
  cards.clear();
  my_cards.clear();
  enemy_cards.clear();
  setRandomCards();

  my_healthbar = std::make_shared<level::Healthbar>(59, 15);
  my_healthbar->load("img/my_health_no.png", "img/my_health_full.png", fullHealth);
  special_healthbar = std::make_shared<level::Healthbar>(78, 6);
  special_healthbar->load("img/special_xp_no.png", "img/special_xp_full.png", fullSpecial);
  special_healthbar->variable = 0;
  enemy_healthbar = std::make_shared<level::Healthbar>(59, 69);
  enemy_healthbar->load("img/enemy_health_no.png", "img/enemy_health_full.png", fullHealth);
  background = utils::Graphics::newImage("img/battle.png");
  alarm = std::make_shared<utils::Timer>(&m);
}

void Level::update(double dt) {
  m_card->update(dt);
  alarm->update(dt);
  final_alarm->update(dt);
}

void Level::dealColumn(std::int32_t i, bool append) {
  auto put = [append, i](auto& list, auto item) {
    // Reset passes append = false and overwrites in place; when the list is shorter than i + 1 the
    // item is appended, as in the first deal.
    if (append || std::size_t(i) >= list.size()) {
      list.push_back(item);
    } else {
      list[std::size_t(i)] = item;
    }
  };
  // Draws happen one by one, in a fixed order, so a seeded source replays the same deal.
  auto card = std::make_shared<level::Card>(handX(i), handY);
  // A column takes five draws: hand type and element, the player's slot element, then the
  // opponent's type and element.
  const std::int32_t cardType = randomIndex(5);
  const std::int32_t cardElement = randomIndex(4);
  card->load(manager, cardType, cardElement);
  put(cards, card);

  auto mine = std::make_shared<level::CardSlot>(slotX(i), playerRowY);
  mine->load(manager, i, randomIndex(4));
  mine->empty = true;
  put(my_cards, mine);

  auto theirs = std::make_shared<level::CardSlot>(slotX(i), opponentRowY);
  const std::int32_t enemyType = randomIndex(5);
  const std::int32_t enemyElement = randomIndex(4);
  theirs->load(manager, enemyType, enemyElement);
  theirs->empty = true;
  put(enemy_cards, theirs);
}

void Level::setRandomCards() {
  for (std::int32_t i = 0; i < columns; ++i) dealColumn(i, true);
}

void Level::reset() {
  inAtack = false;
  enemy_health = fullHealth;
  health = fullHealth;
  atack = 0;
  enemy_atack = 0;
  move_card = nullptr;
  move_i = -1;
  xp = 0;
  special_healthbar->variable = 0;
  enemy_healthbar->variable = fullHealth;
  my_healthbar->variable = fullHealth;
  for (std::int32_t i = 0; i < columns; ++i) dealColumn(i, false);
}

void Level::dropResult() {
  show_box = false;
  show_bad_box = false;
  final_counter = 0;
  final_alarm->set(-1);
}

void Level::cardAtack() {
  alarm->action = [this] { strike(); };
  alarm->set(120);
}

void Level::strike() {
  // Columns strike one at a time, from currentAttackCard = 0 upward, one per alarm firing.
  const std::int32_t c = currentAttackCard;
  auto& mine = *my_cards[std::size_t(c)];
  auto& theirs = *enemy_cards[std::size_t(c)];
  // The special bar grows on columns the opponent wins; once it is full, the next such column
  // opens the bonus instead.
  if (theirs.power > mine.power) {
    if (special_healthbar->variable < fullSpecial) {
      ++special_healthbar->variable;
    } else {
      canBonus = true;
    }
  }
  // Both sides take the other's power. For example, theirs 6 against mine 4 raises the special bar
  // by one, takes 6 from the player's bar and 4 from the opponent's.
  my_healthbar->variable -= theirs.power;
  enemy_healthbar->variable -= mine.power;
  mine.empty = true;
  mine.doubled = false;
  theirs.empty = true;
  theirs.doubled = false;
  // Column 4 is the last of the five. It ends the round and checks the result; any other column
  // schedules the next strike 60 steps later.
  if (c == 4) {
    currentAttackCard = 0;
    alarm->set(-1);
    inAtack = false;
    checkFinal();
  } else {
    currentAttackCard = c + 1;
    inAtack = true;
    alarm->set(60);
  }
}

void Level::draw() {
  using utils::Graphics;
  Graphics::draw(background);
  my_healthbar->draw();
  enemy_healthbar->draw();
  special_healthbar->draw();
  fire_button->draw();
  water_button->draw();
  light_button->draw();
  grass_button->draw();
  // Hand cards, the player's slots and the opponent's slots are drawn column by column; all three
  // lists must hold at least five entries.
  for (std::size_t i = 0; i < std::size_t(columns); ++i) {
    cards[i]->draw();
    my_cards[i]->draw();
    enemy_cards[i]->draw();
  }
  // The preview appears only while a card is selected and the moving card has stopped, and only in
  // the column whose box holds the pointer.
  if (move_card && m_card->stop) {
    Graphics::setAlpha(125);
    for (std::int32_t i = 0; i < columns; ++i) {
      const Box& box = previewBoxes[std::size_t(i)];
      if (!mInBox(box.x1, 81, box.x2, 160)) continue;
      const double x = slotX(i);
      if (my_cards[std::size_t(i)]->empty) {
        Graphics::drawTile(level::Tilesets::getTileset(), move_card->sprite, x, playerRowY, 2, 2);
      }
      // A winning match marks the player's slot, a losing one the opponent's slot; a draw marks
      // neither.
      if (elemIf(i)) {
        Graphics::drawScale(level::Tilesets::getDouble(), x, playerRowY, 2);
      } else if (elemIfNeg(i)) {
        Graphics::drawScale(level::Tilesets::getDouble(), x, opponentRowY, 2);
      }
    }
    Graphics::setAlpha(255);
  }
  if (show_box) Graphics::draw(level::Tilesets::getFinal());
  if (show_bad_box) Graphics::draw(level::Tilesets::getLose());
  m_card->draw();
}

bool Level::elemIf(std::int32_t i) {
  const auto& theirs = enemy_cards[std::size_t(i)];
  if (theirs->empty || !move_card) return false;
  return beats(move_card->element, theirs->element);
}

bool Level::elemIfNeg(std::int32_t i) {
  const auto& theirs = enemy_cards[std::size_t(i)];
  if (theirs->empty || !move_card) return false;
  return beats(theirs->element, move_card->element);
}

bool Level::mInBox(double x1, double y1, double x2, double y2) {
  // With no handler or stage there is no pointer position, and every box reads as outside.
  if (!gale2d::Gale::handler) return false;
  const kit::display::Stage* stage = gale2d::Gale::handler->stage();
  if (!stage) return false;
  return x1 < stage->mouseX && stage->mouseX < x2 && y1 < stage->mouseY && stage->mouseY < y2;
}

void Level::keyboard(const std::string& /*key*/, bool /*isrepeat*/) {}

void Level::mouse(double x, double y, const std::string& button) {
  // While the win box is up, clicks reach no card or button; the loss box does not block them.
  if (show_box) return;
  for (std::size_t i = 0; i < std::size_t(columns); ++i) {
    cards[i]->mouse(x, y, button);
    my_cards[i]->mouse(x, y, button);
  }
  fire_button->mouse(x, y, button);
  water_button->mouse(x, y, button);
  light_button->mouse(x, y, button);
  grass_button->mouse(x, y, button);
}

void Level::setRandomEnemyCard() {
  for (std::int32_t i = 0; i < columns; ++i) {
    auto slot = std::make_shared<level::CardSlot>(slotX(i), opponentRowY);
    const std::int32_t type = randomIndex(5);
    const std::int32_t element = randomIndex(4);
    slot->load(manager, type, element);
    slot->empty = true;
    enemy_cards[std::size_t(i)] = slot;
  }
  // After a full redeal, the element matrix is applied to every column where both slots are
  // filled.
  checkElements();
}

void Level::setRandomCard() {
  std::vector<std::int32_t> open;
  for (std::int32_t i = 0; i < columns; ++i) {
    if (enemy_cards[std::size_t(i)]->empty) open.push_back(i);
  }
  // With no empty opponent slot, no card is placed, but the result is still checked.
  if (!open.empty()) {
    const std::int32_t c = choose(open);
    auto slot = std::make_shared<level::CardSlot>(slotX(c), opponentRowY);
    if (ultimate) {
      // The seventh opponent always answers with a strong card of the element that beats the column.
      const std::int32_t type = 2 + randomIndex(3);
      slot->load(manager, type, my_cards[std::size_t(c)]->getOpposite());
    } else {
      const std::int32_t type = randomIndex(5);
      const std::int32_t element = randomIndex(4);
      slot->load(manager, type, element);
    }
    enemy_cards[std::size_t(c)] = slot;
  }
  checkFinal();
}

void Level::checkFinal() {
  // Both checks always run. When both bars reach zero, bad_final runs last, so its action replaces
  // the win step.
  if (enemy_healthbar->variable <= 0) final();
  if (my_healthbar->variable <= 0) bad_final();
}

void Level::bad_final() {
  // When both sides fall at one check the loss ends the duel; the win box must not stay up over it.
  show_box = false;
  show_bad_box = true;
  final_alarm->action = [this] { lossStep(); };
  final_alarm->set(5);
}

void Level::final() {
  show_box = true;
  final_alarm->action = [this] { winStep(); };
  final_alarm->set(5);
}

void Level::winStep() {
  // The step re-arms itself 5 steps apart until the counter passes 25. That makes 26 firings, 130
  // steps after final(), before the next room is asked for.
  ++final_counter;
  if (final_counter <= 25) {
    final_alarm->set(5);
    return;
  }
  show_box = false;
  final_counter = 0;
  final_alarm->set(-1);
  gotoRoom(current_battle);
}

void Level::lossStep() {
  ++final_counter;
  if (final_counter <= 25) {
    final_alarm->set(5);
    return;
  }
  show_bad_box = false;
  final_counter = 0;
  final_alarm->set(-1);
  // Losing the seventh duel still moves on to its scene; any other loss replays the duel from a
  // fresh deal.
  if (ultimate) {
    gotoRoom(current_battle);
  } else {
    reset();
  }
}

void Level::applyElements(std::int32_t i) {
  auto& mine = *my_cards[std::size_t(i)];
  auto& theirs = *enemy_cards[std::size_t(i)];
  // A half-filled column changes nothing. Doubling uses last_power rather than power, so a second
  // call on the same column gives the same value as the first.
  if (mine.empty || theirs.empty) return;
  if (beats(mine.element, theirs.element)) {
    mine.power = 2 * mine.last_power;
    mine.doubled = true;
  } else if (beats(theirs.element, mine.element)) {
    theirs.power = 2 * theirs.last_power;
    theirs.doubled = true;
  }
}

void Level::checkElements() {
  for (std::int32_t i = 0; i < columns; ++i) applyElements(i);
}

void Level::gotoRoom(std::optional<Battles> battle) {
  // Without a named battle or a manager, the call does nothing.
  if (battle && manager) manager->setRoom(battleName(*battle));
}

std::int32_t Level::choose(const std::vector<std::int32_t>& list) {
  const double r = kit::Random::next();
  // With r below 1, the index stays under list.size(); for 3 entries, r = 0.5 picks index 1.
  return list[std::size_t(std::floor(r * double(list.size())))];
}

void Level::checkAllCards() {
  std::int32_t filled = 0;
  for (const auto& slot : my_cards) {
    if (!slot->empty) ++filled;
  }
  // The strike round starts only when all five player slots are filled.
  if (filled == columns) cardAtack();
}

void Level::clearCards() {
  // Only the empty flags are cleared; the slot objects, with their elements and powers, stay in
  // place.
  for (auto& slot : my_cards) slot->empty = true;
  for (auto& slot : enemy_cards) slot->empty = true;
}

}  // namespace rooms
