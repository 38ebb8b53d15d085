// Board slots: drawing, targeting by the selected card, and the arrival that puts a card on the board.
#include "rooms/level/CardSlot.hpp"

#include "gale2d/utils/Quad.hpp"
#include "kit/Random.hpp"
#include "rooms/Level.hpp"
#include "rooms/RoomManager.hpp"
#include "rooms/level/Card.hpp"
#include "rooms/level/MovingCard.hpp"
#include "rooms/level/Tilesets.hpp"
#include "utils/Graphics.hpp"

namespace rooms::level {

// `power` is set by setCard before `last_power` copies it. `doubled` and `move_y` are cleared, so
// a refilled slot shows no leftover doubling or offset.
void CardSlot::load(RoomManager* m, std::int32_t type, std::int32_t element) {
  empty = false;
  manager = m;
  scale = 2;
  doubled = false;
  move_y = 0;
  setCard(type, element);
  last_power = power;
}

// Indices follow Card::elementName, so each element is beaten by the next in the cycle: "Fire"
// gives 1 (Water), and "Dirt" gives 3 (Wind). Any other text gives -1.
std::int32_t CardSlot::getOpposite() {
  if (element == "Wind") return 0;
  if (element == "Fire") return 1;
  if (element == "Water") return 2;
  if (element == "Dirt") return 3;
  return -1;
}

void CardSlot::setCard(std::int32_t type, std::int32_t elementIndex) {
  sprite = Tilesets::getFrame(type, elementIndex);
  if (auto name = Card::elementName(elementIndex)) element = *name;
  if (auto p = Card::typePower(type)) power = *p;
}

void CardSlot::update(double /*dt*/) {}

void CardSlot::draw() {
  if (empty) return;
  // `move_y` shifts only the card; the shade and double marks stay at the slot's own y.
  utils::Graphics::drawTile(Tilesets::getTileset(), sprite, x, y + move_y, scale, scale);
  if (power == 0) utils::Graphics::drawScale(Tilesets::getShadow(), x, y, 2);
  if (doubled) utils::Graphics::drawScale(Tilesets::getDouble(), x, y, 2);
}

void CardSlot::keyboard(const std::string& /*key*/, bool /*isrepeat*/) {}

void CardSlot::mouse(double px, double py, const std::string& button) {
  if (!manager || !manager->game || !sprite) return;
  Level& game = *manager->game;
  // The sprite is still needed for the size test, so an empty slot with no sprite ever set never
  // reacts.
  if (!game.move_card || !empty || button != "l") return;
  if (!inRect(px, py, x, y, sprite->_width, sprite->_height)) return;
  if (!game.m_card->stop) return;
  // The flight starts from where the selected hand card stood when it was pressed, not from its
  // current position.
  game.m_card->start({game.start_x, game.start_y}, {x, y});
  // The lambda holds a strong reference, so the slot outlives the flight even if the board drops
  // it meanwhile.
  game.m_card->ready_func = [self = shared_from_this()] { self->arrive(); };
}

bool CardSlot::inRect(double px, double py, double rx, double ry, double w, double h) {
  return rx < px && px < rx + 2 * w && ry < py && py < ry + 2 * h;
}

void CardSlot::arrive() {
  Level& game = *manager->game;
  // Set first so the flight counts as over even on the early return below.
  game.m_card->stop = true;
  // A reset while the card flew leaves nothing selected: the card just vanishes, the new board untouched.
  const auto selected = game.move_card;
  if (!selected) return;
  empty = false;
  sprite = selected->sprite;
  power = selected->power;
  last_power = power;
  element = selected->element;
  game.move_card = nullptr;
  // `move_i` was fixed when the card was pressed; -1 or a shrunken hand skips the refill.
  const std::int32_t i = game.move_i;
  if (i >= 0 && std::size_t(i) < game.cards.size()) {
    // The new card takes the old one's hand position: index 2 gives x = 52 + 280 = 332.
    auto card = std::make_shared<Card>(52.0 + 140 * i, 296);
    const double r1 = kit::Random::next();
    const double r2 = kit::Random::next();
    // Type comes from r1 * 5 and element from r2 * 4, both truncated; r1 = 0.7 gives type 3, and
    // r2 = 0.3 gives element 1 (Water).
    card->load(manager, std::int32_t(r1 * 5), std::int32_t(r2 * 4));
    game.cards[std::size_t(i)] = card;
  }
  // These three checks run after the hand is refilled, so they already see the new card.
  game.checkAllCards();
  game.setRandomCard();
  game.checkElements();
}

}  // namespace rooms::level
