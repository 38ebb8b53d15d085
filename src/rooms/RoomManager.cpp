// Room dispatch, the fade through black between rooms, and the endless music theme.
#include "rooms/RoomManager.hpp"

#include <array>

#include "Main.hpp"
#include "gale2d/Gale.hpp"
#include "gale2d/utils/GaleGraphics.hpp"
#include "kit/display/Sprite.hpp"
#include "kit/events/Event.hpp"
#include "kit/media/SoundChannel.hpp"
#include "rooms/Level.hpp"
#include "rooms/level/Tilesets.hpp"
#include "utils/Dialog.hpp"
#include "utils/SoundManager.hpp"
#include "utils/Timer.hpp"

namespace rooms {

namespace {

// The order the rooms are built and loaded in: the enumeration's, except that the credits come before
// the ending.
constexpr std::array<Rooms, 23> loadOrder = {
    Rooms::menu,          Rooms::game,    Rooms::begin,         Rooms::begin1,
    Rooms::registration,  Rooms::battle1, Rooms::battle1_final, Rooms::battle2,
    Rooms::battle2_final, Rooms::battle3, Rooms::battle3_final, Rooms::battle4,
    Rooms::battle4_final, Rooms::battle5, Rooms::battle5_final, Rooms::battle6,
    Rooms::battle6_final, Rooms::battle7, Rooms::battle7_final, Rooms::logo,
    Rooms::mylogo,        Rooms::credits, Rooms::end,
};

}  // namespace

// Listener for the end of a theme playback; it starts the theme over.
void RoomManager::musicRepeat(kit::events::Event& /*event*/) { playTheme(); }

void RoomManager::playTheme() {
  utils::SoundManager::play("soundTheme");
  // Every playback gets a channel of its own, so each new one needs its own ear for the end.
  std::weak_ptr<RoomManager> self = weak_from_this();
  for (std::size_t i = 0; i < utils::SoundManager::idname.size(); ++i) {
    // Playbacks are matched by their id name. An index with no matching channel entry, or a null
    // channel, is skipped.
    if (utils::SoundManager::idname[i] != "soundTheme" || i >= utils::SoundManager::channels.size()) continue;
    const auto& channel = utils::SoundManager::channels[i];
    if (!channel) continue;
    channel->addEventListener(kit::events::Event::SOUND_COMPLETE, [self](kit::events::Event& event) {
      if (auto manager = self.lock()) manager->musicRepeat(event);
    });
  }
}

void RoomManager::load() {
  utils::SoundManager::add("dialog", "dialog", 0.3);
  utils::Dialog::_new();
  utils::SoundManager::add("soundTheme", "soundTheme", 0.3);
  playTheme();

  // With delay 2 and steps of 0.02, a fade to black takes about 50 firings, about 100 steps, and
  // clearing again takes as many.
  delay = 2;
  roomToChange = "";
  right = false;
  alarm = std::make_shared<utils::Timer>(this, -1);
  alarm->action = [this] { fadeStep(); };
  alpha = 0;

  auto& graphics = *gale2d::Gale::graphics;
  graphics.setFont(graphics.newFont("img/font.ttf", 12));
  level::Tilesets::load();

  // The logo is the first current room, whatever the load order.
  level = Rooms::logo;
  for (Rooms value : loadOrder) {
    auto room = newRoom(value);
    if (!room) continue;
    roomMap[value] = room;
    // game is set before its own load runs, so Level::load and every room loaded after it see the
    // manager's game pointer.
    if (value == Rooms::game) game = std::dynamic_pointer_cast<Level>(room);
    room->load(*this);
  }
}

std::shared_ptr<Room> RoomManager::room(Rooms value) const {
  const auto found = roomMap.find(value);
  return found == roomMap.end() ? nullptr : found->second;
}

void RoomManager::update(double dt) {
  if (auto current = room(level)) current->update(dt);
  if (alarm) alarm->update(dt);
}

void RoomManager::draw() {
  if (Main::s) Main::s->graphics->clear();
  if (auto current = room(level)) current->draw();
  if (Main::s) {
    auto& cover = *Main::s->graphics;
    // A black rectangle over the whole 800 by 480 window at opacity alpha: 0 shows the room, 1
    // hides it.
    cover.beginFill(0, alpha);
    cover.drawRect(0, 0, 800, 480);
    cover.endFill();
  }
}

void RoomManager::keyboard(const std::string& key, bool isrepeat) {
  if (auto current = room(level)) current->keyboard(key, isrepeat);
}

void RoomManager::mouse(double x, double y, const std::string& button) {
  if (auto current = room(level)) current->mouse(x, y, button);
}

void RoomManager::changeRoom(const std::string& name) {
  // An unknown name keeps the current room, yet the duel below is still reset.
  if (const auto value = roomFromName(name)) level = *value;
  // Every switch redeals the duel and takes down its result boxes, whichever room is entered.
  if (game) {
    game->reset();
    game->dropResult();
  }
}

void RoomManager::setRoom(const std::string& name) {
  // A new request restarts the fade toward black from the current alpha, replacing any pending
  // name.
  right = false;
  roomToChange = name;
  if (alarm) alarm->set(delay);
}

void RoomManager::fadeStep() {
  // While rising, the cover darkens until alpha reaches 1. The room switches there, and later
  // firings lower it until alpha is no longer above 0, when the alarm is not re-armed and stops.
  if (!right) {
    if (alpha < 1) {
      alpha += 0.02;
    } else {
      right = true;
      changeRoom(roomToChange);
    }
    alarm->set(delay);
  } else if (alpha > 0) {
    alpha -= 0.02;
    alarm->set(delay);
  }
}

}  // namespace rooms
