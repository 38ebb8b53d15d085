// Hand cards: their tile, their look when selected, and selection.
#include "rooms/level/Card.hpp"

#include <algorithm>
#include <array>

#include "gale2d/utils/Quad.hpp"
#include "rooms/Level.hpp"
#include "rooms/RoomManager.hpp"
#include "rooms/level/MovingCard.hpp"
#include "rooms/level/Tilesets.hpp"
#include "utils/Graphics.hpp"

namespace rooms::level {

std::optional<std::string> Card::elementName(std::int32_t element) {
  // The order is the element index used by tiles and by CardSlot::getOpposite: 0 Fire, 1 Water, 2
  // Dirt, 3 Wind.
  static const std::array<const char*, 4> names = {"Fire", "Water", "Dirt", "Wind"};
  if (element < 0 || element >= std::int32_t(names.size())) return std::nullopt;
  return names[std::size_t(element)];
}

std::optional<std::int32_t> Card::typePower(std::int32_t type) {
  // Integer division pairs the types: type 3 gives 3 / 2 + 1 = 2, and type 5 gives 3.
  if (type < 0 || type > 5) return std::nullopt;
  return type / 2 + 1;
}

void Card::load(RoomManager* m, std::int32_t type, std::int32_t element) {
  manager = m;
  // `scale` only sizes the drawn tile; inRect's factor 4 is written into its formula and does not
  // read it.
  scale = 4;
  setCard(type, element);
}

// The sprite is always replaced. An out-of-range element or type leaves the old element name or
// power in place.
void Card::setCard(std::int32_t type, std::int32_t elementIndex) {
  sprite = Tilesets::getFrame(type, elementIndex);
  if (auto name = elementName(elementIndex)) element = *name;
  if (auto p = typePower(type)) power = *p;
}

void Card::update(double /*dt*/) {}

void Card::draw() {
  utils::Graphics::drawTile(Tilesets::getTileset(), sprite, x, y, scale, scale);
  // The shade is drawn only on the card whose object is the duel's `move_card`, compared by
  // address.
  if (manager && manager->game && manager->game->move_card.get() == this) {
    // The origin is taken off before the enlargement, so the shade's corner lands on (x, y).
    utils::Graphics::draw(Tilesets::getShadow(), x + 16, y + 16, 0, 4, 4);
  }
}

void Card::keyboard(const std::string& /*key*/, bool /*isrepeat*/) {}

void Card::mouse(double px, double py, const std::string& /*button*/) {
  if (!manager || !manager->game || !sprite) return;
  Level& game = *manager->game;
  if (!inRect(px, py, x, y, sprite->_width, sprite->_height)) return;
  // A press is refused while a card is still in flight (`stop` false) or a strike round runs, so
  // the flight's start point cannot change midway.
  if (!game.m_card->stop || game.inAtack) return;
  auto self = shared_from_this();
  game.move_card = self;
  const auto at = std::find(game.cards.begin(), game.cards.end(), self);
  // Stored as the hand position for CardSlot::arrive; a card not in `cards` gets -1, and no hand
  // card is replaced.
  game.move_i = at == game.cards.end() ? -1 : std::int32_t(at - game.cards.begin());
  game.start_x = x;
  game.start_y = y;
  game.m_card->card = self;
}

bool Card::inRect(double px, double py, double rx, double ry, double w, double h) {
  // Edges count as outside. E.g. at x = 52 with w = 16, px must lie strictly between 52 and 116.
  return rx < px && px < rx + 4 * w && ry < py && py < ry + 4 * h;
}

}  // namespace rooms::level
