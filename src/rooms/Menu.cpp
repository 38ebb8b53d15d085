// The menu room: its only button, invisible and as large as the window, opens the card duel.
#include "rooms/Menu.hpp"

#include "rooms/RoomManager.hpp"
#include "utils/Button.hpp"

namespace rooms {

void Menu::load(RoomManager& manager) {
  start = std::make_shared<utils::Button>(nullptr, 0, 0, 200, 120, 4, 4);
  start->act = [&manager] { manager.setRoom("game"); };
}

void Menu::update(double /*dt*/) {}

void Menu::draw() { start->draw(); }

void Menu::keyboard(const std::string& /*key*/, bool /*isrepeat*/) {}

void Menu::mouse(double x, double y, const std::string& button) { start->mouse(x, y, button); }

}  // namespace rooms
