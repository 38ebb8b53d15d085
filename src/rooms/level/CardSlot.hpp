// A board slot: holds a played card at half the hand size; the player's slots take the flying card.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace gale2d::utils {
class Quad;
}
namespace rooms {
class RoomManager;
}

namespace rooms::level {

class CardSlot : public std::enable_shared_from_this<CardSlot> {
 public:
  CardSlot(double x, double y) : x(x), y(y) {}
  virtual ~CardSlot() = default;

  // Fills the slot with a card of that type and element; the power before any doubling is kept too.
  virtual void load(RoomManager* manager, std::int32_t type, std::int32_t element);
  // The index of the element that beats this slot's element; -1 when it has none.
  virtual std::int32_t getOpposite();
  virtual void setCard(std::int32_t type, std::int32_t element);
  virtual void update(double dt);
  virtual void draw();
  virtual void keyboard(const std::string& key, bool isrepeat);
  // A left press on this empty slot with a card selected and nothing flying sends the card here.
  virtual void mouse(double x, double y, const std::string& button);
  // Strictly inside the rectangle at (rx, ry) of w x h tile pixels shown twice enlarged.
  virtual bool inRect(double px, double py, double rx, double ry, double w, double h);
  // What happens when the flying card reaches this slot.
  virtual void arrive();

  RoomManager* manager = nullptr;
  std::shared_ptr<gale2d::utils::Quad> sprite;
  std::int32_t scale = 0;
  double x;
  double y;
  std::int32_t last_power = 0;
  std::int32_t power = 0;
  std::string element;
  std::int32_t move_y = 0;
  // An empty slot keeps the sprite, power and element of the card it held last.
  bool empty = false;
  bool doubled = false;
};

}  // namespace rooms::level
