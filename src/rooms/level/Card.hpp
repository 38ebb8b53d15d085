// A hand card: drawn large at the bottom of the duel, selected by a press on it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace gale2d::utils {
class Quad;
}
namespace rooms {
class RoomManager;
}

namespace rooms::level {

class Card : public std::enable_shared_from_this<Card> {
 public:
  Card(double x, double y) : x(x), y(y) {}
  virtual ~Card() = default;

  virtual void load(RoomManager* manager, std::int32_t type, std::int32_t element);
  virtual void setCard(std::int32_t type, std::int32_t element);
  virtual void update(double dt);
  virtual void draw();
  virtual void keyboard(const std::string& key, bool isrepeat);
  // Selects this card on any press inside it while nothing flies and no strike round runs.
  virtual void mouse(double x, double y, const std::string& button);
  // Strictly inside the rectangle at (rx, ry) of w x h tile pixels shown four times enlarged.
  virtual bool inRect(double px, double py, double rx, double ry, double w, double h);

  // The name of an element index ("Fire", "Water", "Dirt", "Wind"); none for any other index.
  static std::optional<std::string> elementName(std::int32_t element);
  // The power of a card type (1, 1, 2, 2, 3, 3 for types 0 to 5); none for any other type.
  static std::optional<std::int32_t> typePower(std::int32_t type);

  RoomManager* manager = nullptr;
  std::shared_ptr<gale2d::utils::Quad> sprite;
  std::int32_t scale = 0;
  double x;
  double y;
  std::string element;
  std::int32_t power = 0;
};

}  // namespace rooms::level
