// The one flying card: carries a played card's tile from the hand to a slot, 4 pixels per axis a frame.
#pragma once

#include <array>
#include <functional>
#include <memory>

namespace rooms::level {

class Card;

class MovingCard {
 public:
  using Point = std::array<double, 2>;

  // Without a card the flying card is idle.
  MovingCard(Point start, Point end, std::shared_ptr<Card> card = nullptr);
  virtual ~MovingCard() = default;

  virtual void start(Point from, Point to);
  virtual void draw();
  // One step of the flight; runs `ready_func` in the frame the card reaches its target.
  virtual void update(double dt);
  virtual void towards_point(double x1, double y1, double x2, double y2);

  double end_x;
  double end_y;
  double x;
  double y;
  // The card whose tile is carried; kept after the arrival.
  std::shared_ptr<Card> card;
  // True while idle: not moving and not drawn.
  bool stop = false;
  std::function<void()> ready_func;
};

}  // namespace rooms::level
