// Builds a dialogue scene from its script and hands the left clicks to its dialogue box.
#include "rooms/DialogueScene.hpp"

#include <algorithm>
#include <utility>

#include "gale2d/utils/Image.hpp"
#include "rooms/Level.hpp"
#include "rooms/RoomManager.hpp"
#include "utils/Dialog.hpp"
#include "utils/Graphics.hpp"

namespace rooms {

namespace {

// Only a to z change: the story's capitals leave punctuation and any other letter as written.
std::string capitals(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

DialogueScene::DialogueScene(Script script) : script_(std::move(script)) {}

void DialogueScene::load(RoomManager& manager) {
  manager_ = &manager;
  background = utils::Graphics::newImage(script_.background);
  dial = std::make_shared<utils::Dialog>();

  for (std::size_t s = 0; s < script_.speakers.size(); ++s) {
    const Speaker& speaker = script_.speakers[s];
    // Each scene makes its own face images, even for a face another scene shows too.
    auto face = utils::Graphics::newImage(speaker.face);
    auto lines = std::make_shared<std::vector<std::string>>(speaker.lines);
    for (std::size_t l = 0; l < lines->size(); ++l) {
      const Line at{std::int32_t(s), std::int32_t(l)};
      if (std::find(script_.capitals.begin(), script_.capitals.end(), at) != script_.capitals.end()) {
        (*lines)[l] = capitals((*lines)[l]);
      }
    }
    dial->put(std::int32_t(s), face, lines);
  }

  dial->setSequence(std::make_shared<std::vector<utils::Dialog::Step>>(script_.steps));
  dial->setEnd(script_.end[0], script_.end[1]);
  // Every click on the end line repeats the request until the room manager has switched rooms.
  dial->end = [this] {
    if (!script_.battle.empty() && manager_->game) manager_->game->setBattle(script_.battle);
    manager_->setRoom(script_.next);
  };
  dial->load();
}

void DialogueScene::update(double /*dt*/) {}

void DialogueScene::draw() {
  utils::Graphics::draw(background, 0, 0);
  dial->draw();
}

void DialogueScene::keyboard(const std::string& /*key*/, bool /*isrepeat*/) {}

void DialogueScene::mouse(double /*x*/, double /*y*/, const std::string& button) {
  if (button == "l") dial->nextText();
}

}  // namespace rooms
