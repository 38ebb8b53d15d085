// The flight of a played card.
#include "rooms/level/MovingCard.hpp"

#include <cmath>

#include "rooms/level/Card.hpp"
#include "rooms/level/Tilesets.hpp"
#include "utils/Graphics.hpp"

namespace rooms::level {

MovingCard::MovingCard(Point start, Point end, std::shared_ptr<Card> c)
    : end_x(end[0]), end_y(end[1]), x(start[0]), y(start[1]) {
  if (c) {
    card = std::move(c);
  } else {
    stop = true;
  }
}

void MovingCard::start(Point from, Point to) {
  x = from[0];
  y = from[1];
  end_x = to[0];
  end_y = to[1];
  stop = false;
}

void MovingCard::draw() {
  if (card && !stop) utils::Graphics::drawTile(Tilesets::getTileset(), card->sprite, x, y, 2, 2);
}

void MovingCard::update(double /*dt*/) {
  if (stop) return;
  if (x != end_x) {
    if (x > end_x) x -= 4;
    if (end_x > x) x += 4;
  }
  if (y != end_y) {
    if (end_y > y) y += 4;
    if (y > end_y) y -= 4;
  }
  if (x == end_x && y == end_y && ready_func) {
    // The arrival may replace the action; run the one this flight was started with.
    const auto arrival = ready_func;
    arrival();
  }
}

void MovingCard::towards_point(double x1, double y1, double x2, double y2) {
  const double d = std::hypot(x2 - x1, y2 - y1);
  if (d == 0) return;  // no direction to go in
  x += 4 * std::abs(y2 - y1) / d;
  y += 4 * std::abs(x2 - x1) / d;
}

}  // namespace rooms::level
