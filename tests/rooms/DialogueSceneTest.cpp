// The eighteen dialogue scenes: their class, picture, the face at each step, the click sound and the end.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gale2d/utils/Image.hpp"
#include "kit/Assets.hpp"
#include "rooms/Begin.hpp"
#include "rooms/Begin1.hpp"
#include "rooms/DialogueScene.hpp"
#include "rooms/End.hpp"
#include "rooms/Level.hpp"
#include "rooms/Registration.hpp"
#include "rooms/Rooms.hpp"
#include "rooms/StoryRoomFixture.hpp"
#include "rooms/battles/a/Battle1.hpp"
#include "rooms/battles/a/Battle2.hpp"
#include "rooms/battles/a/Battle3.hpp"
#include "rooms/battles/a/Battle4.hpp"
#include "rooms/battles/a/Battle5.hpp"
#include "rooms/battles/a/Battle6.hpp"
#include "rooms/battles/a/Battle7.hpp"
#include "rooms/battles/f/Battle1_final.hpp"
#include "rooms/battles/f/Battle2_final.hpp"
#include "rooms/battles/f/Battle3_final.hpp"
#include "rooms/battles/f/Battle4_final.hpp"
#include "rooms/battles/f/Battle5_final.hpp"
#include "rooms/battles/f/Battle6_final.hpp"
#include "rooms/battles/f/Battle7_final.hpp"
#include "utils/Dialog.hpp"
#include "utils/SoundManager.hpp"

namespace {

using rooms::DialogueScene;
using rooms::Rooms;
namespace a = rooms::battles::a;
namespace f = rooms::battles::f;

const char* const D = "faces/Duziz.png";
const char* const Sake = "faces/enemies/1-sake.png";
const char* const Gaku = "faces/enemies/2-gaku.png";
const char* const Osoka = "faces/enemies/3-osoka.png";
const char* const Nodo = "faces/enemies/4-nodo.png";
const char* const Ordok = "faces/enemies/5-ordok.png";
const char* const Kyoske = "faces/enemies/6-kyoske.png";
const char* const Oburu = "faces/enemies/7-oburu.png";

// One row for each of the eighteen scenes in kScenes, giving what the test checks for that room.
struct SceneCase {
  Rooms room;
  // A type test on the room object, because room<> only returns it as a DialogueScene.
  std::function<bool(DialogueScene*)> isItsClass;
  std::string background;
  // The face shown at each step, in order; the scene ends on the click after the last.
  std::vector<std::string> faces;
  // The one room name the scene must request on the click after its last face.
  std::string next;
  // The post-duel scene a pre-duel scene names to the duel; empty for the others.
  std::string battle;
};

// The dynamic_cast succeeds for T and for any class derived from T.
template <typename T>
std::function<bool(DialogueScene*)> is() {
  return [](DialogueScene* scene) { return dynamic_cast<T*>(scene) != nullptr; };
}

// Pre-duel scenes request "game" and set current_battle to their battleN_final. Every other scene
// requests the next story room and leaves current_battle empty.
const std::vector<SceneCase> kScenes = {
    {Rooms::begin, is<rooms::Begin>(), "img/begin.png", {D, D}, "begin1", ""},
    {Rooms::begin1,
     is<rooms::Begin1>(),
     "img/begin1.png",
     {"faces/little_boy2.png", "faces/little_boy.png", "faces/little_boy2.png", D},
     "registration",
     ""},
    {Rooms::registration,
     is<rooms::Registration>(),
     "img/registration.png",
     {D, D, "faces/registrator.png"},
     "battle1",
     ""},
    {Rooms::battle1,
     is<a::Battle1>(),
     "battles/battle_fon1.png",
     {Sake, D, Sake, D},
     "game",
     "battle1_final"},
    {Rooms::battle1_final, is<f::Battle1_final>(), "battles/battle_fon1.png", {Sake, D, Sake}, "battle2", ""},
    {Rooms::battle2,
     is<a::Battle2>(),
     "battles/battle_fon2.png",
     {D, Gaku, Gaku, D},
     "game",
     "battle2_final"},
    {Rooms::battle2_final,
     is<f::Battle2_final>(),
     "battles/battle_fon2.png",
     {Gaku, D, Gaku, Gaku},
     "battle3",
     ""},
    {Rooms::battle3,
     is<a::Battle3>(),
     "battles/battle_fon3.png",
     {D, Osoka, D, Osoka, D, Osoka, Osoka, D},
     "game",
     "battle3_final"},
    {Rooms::battle3_final, is<f::Battle3_final>(), "battles/battle_fon3.png", {Osoka, D}, "battle4", ""},
    {Rooms::battle4,
     is<a::Battle4>(),
     "battles/battle_fon4.png",
     {D, Nodo, Nodo, D},
     "game",
     "battle4_final"},
    {Rooms::battle4_final, is<f::Battle4_final>(), "battles/battle_fon4.png", {Nodo, D, D, D}, "battle5", ""},
    {Rooms::battle5,
     is<a::Battle5>(),
     "battles/battle_fon5.png",
     {D, Ordok, D, Ordok, D},
     "game",
     "battle5_final"},
    {Rooms::battle5_final,
     is<f::Battle5_final>(),
     "battles/battle_fon5.png",
     {Ordok, D, Ordok, D},
     "battle6",
     ""},
    {Rooms::battle6,
     is<a::Battle6>(),
     "battles/battle_fon6.png",
     {D, Kyoske, Kyoske, Kyoske, D, Kyoske},
     "game",
     "battle6_final"},
    {Rooms::battle6_final, is<f::Battle6_final>(), "battles/battle_fon6.png", {D, Kyoske}, "battle7", ""},
    {Rooms::battle7, is<a::Battle7>(), "battles/battle_fon7.png", {D, Oburu}, "game", "battle7_final"},
    {Rooms::battle7_final,
     is<f::Battle7_final>(),
     "battles/battle_fon7.png",
     {D, Oburu, D, Oburu, D, Oburu, D},
     "end",
     ""},
    {Rooms::end, is<rooms::End>(), "img/final_act.png", {D, D, D, D}, "credits", ""},
};

class DialogueScenes : public storytest::StoryRoomTest {
 protected:
  // The channel of the newest click sound; a new one means the click sound was played.
  static std::shared_ptr<kit::media::SoundChannel> clickChannel() {
    // The sound index is the position of "dialog" in idname, and its channel sits at the same
    // position in channels.
    const auto& sm = utils::SoundManager::idname;
    for (std::size_t i = 0; i < sm.size(); ++i) {
      if (sm[i] == "dialog") {
        // The channel list can be shorter than the name list before the sound has ever played, so
        // in that case the result is null rather than an out-of-range read.
        return i < utils::SoundManager::channels.size() ? utils::SoundManager::channels[i] : nullptr;
      }
    }
    return nullptr;
  }
  static std::shared_ptr<gale2d::utils::Image> shownFace(const utils::Dialog& dial) {
    // Row sc of the sequence starts with the speaker's index into faces; that index chooses the
    // picture shown in the box.
    const auto speaker = (*dial.sequence)[std::size_t(dial.sc)][0];
    return dial.faces[std::size_t(speaker)];
  }
};

TEST_F(DialogueScenes, EachSceneShowsItsFacesInOrderAndItsLastClickAsksForTheNextRoom) {
  ASSERT_NE(utils::SoundManager::get("dialog"), nullptr) << "the click sound must load for this test";
  for (const SceneCase& c : kScenes) {
    SCOPED_TRACE(rooms::roomName(c.room));
    auto scene = room<DialogueScene>(c.room);
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(c.isItsClass(scene.get()));
    EXPECT_EQ(scene->background->_bitmapData, kit::Assets::getBitmapData(c.background));
    // Each scene is entered in turn. asked and current_battle are cleared afterwards so the checks
    // below see only what this scene's clicks cause.
    manager->changeRoom(rooms::roomName(c.room));
    manager->asked.clear();
    manager->game->current_battle.reset();

    auto& dial = *scene->dial;
    for (std::size_t step = 0; step < c.faces.size(); ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      // Each click moves sc forward by exactly one until the last face, so before click number
      // step, sc equals step.
      ASSERT_EQ(dial.sc, std::int32_t(step));
      EXPECT_EQ(shownFace(dial)->_bitmapData, kit::Assets::getBitmapData(c.faces[step]));
      EXPECT_TRUE(manager->asked.empty());
      const auto before = clickChannel();
      manager->mouse(400, 240, "l");
      const bool last = step + 1 == c.faces.size();
      // For the begin scene, with faces {D, D}: the first click plays the click sound and shows
      // step 1, and the second click, on the last face, asks for "begin1" and plays nothing.
      EXPECT_EQ(clickChannel() != before, !last) << "a click sound for every click but the last";
    }
    // The last click does not move sc past the final face.
    EXPECT_EQ(dial.sc, std::int32_t(c.faces.size() - 1));
    EXPECT_EQ(manager->asked, std::vector<std::string>{c.next});
    if (c.battle.empty()) {
      EXPECT_FALSE(manager->game->current_battle.has_value());
    } else {
      ASSERT_TRUE(manager->game->current_battle.has_value());
      EXPECT_EQ(rooms::battleName(*manager->game->current_battle), c.battle);
    }

    // Until the switch, every further click on the end line asks again, silently.
    const auto before = clickChannel();
    // A click far from the box at (1, 1) still counts, because the scene advances on any left
    // press wherever it lands.
    manager->mouse(1, 1, "l");
    EXPECT_EQ(manager->asked, (std::vector<std::string>{c.next, c.next}));
    EXPECT_EQ(clickChannel(), before);
  }
}

// Three scenes stand for the rest: the first one, a pre-duel one and the last post-duel one.
TEST_F(DialogueScenes, OnlyTheLeftButtonAdvances) {
  for (Rooms value : {Rooms::begin, Rooms::battle6, Rooms::battle7_final}) {
    manager->changeRoom(rooms::roomName(value));
    auto scene = room<DialogueScene>(value);
    const std::string shown = scene->dial->current_text;
    manager->mouse(400, 240, "wu");
    manager->mouse(400, 240, "wd");
    manager->mouse(400, 240, "r");
    manager->keyboard("space", false);
    manager->keyboard("return", false);
    // A normal frame time and a very large one both leave the dialogue where it was, so updates
    // never advance it on a timer.
    scene->update(1.0 / 60);
    scene->update(100);
    EXPECT_EQ(scene->dial->sc, 0);
    EXPECT_EQ(scene->dial->current_text, shown);
  }
  EXPECT_TRUE(manager->asked.empty());
}

TEST_F(DialogueScenes, MarkedLinesAreShownInCapitalsAndNoOthers) {
  // In this pair of scenes the lines in dialogs[1] are stored in capitals, while dialogs[0] and
  // end_text keep their case.
  auto greeting = room<DialogueScene>(Rooms::battle5);
  EXPECT_EQ(*greeting->dial->dialogs[1],
            (std::vector<std::string>{"WISH YOU GOOD GAME.", "I'VE BEEN WANTING TO TEST MY STRENGTH!"}));
  EXPECT_EQ((*greeting->dial->dialogs[0])[0], "Wish you good game.");
  EXPECT_EQ(greeting->dial->end_text, "Well, let's try it out.");

  auto after = room<DialogueScene>(Rooms::battle5_final);
  EXPECT_EQ(*after->dial->dialogs[1],
            (std::vector<std::string>{"HUH! YOU'RE A GENIUS, WHAT'S YOUR NAME?", "THANKS FOR THE GAME!!"}));
  EXPECT_EQ((*after->dial->dialogs[0])[1], "And thank you.");
}

TEST_F(DialogueScenes, ScenesShareNoFaceImages) {
  // Several scenes show Duziz; each has an image object of its own.
  auto first = room<DialogueScene>(Rooms::begin);
  auto second = room<DialogueScene>(Rooms::registration);
  // Different image objects that share the same bitmap data, so a change to one face image does
  // not show in another scene.
  EXPECT_NE(first->dial->faces[0], second->dial->faces[0]);
  EXPECT_EQ(first->dial->faces[0]->_bitmapData, second->dial->faces[0]->_bitmapData);
}

TEST_F(DialogueScenes, DrawPaintsThePictureThenTheBoxOverIt) {
  manager->changeRoom("begin");
  manager->draw();
  // The background fills the window; the face of the box lies over it from (12, 360).
  auto scene = room<DialogueScene>(Rooms::begin);
  const auto& picture = *scene->background->_bitmapData;
  // The background is drawn at four times its size, so window pixel (700, 20) shows picture pixel
  // (175, 5).
  EXPECT_EQ(h.canvasPixel(700, 20), picture.getPixel32(700 / 4, 20 / 4));
  const auto& face = *scene->dial->faces[0]->_bitmapData;
  const std::uint32_t middle = face.getPixel32(face.width() / 2, face.height() / 2);
  // The middle pixel must be fully opaque, so drawing leaves it unblended and it can be compared
  // exactly.
  ASSERT_EQ(middle >> 24, 0xFFu);
  EXPECT_EQ(h.canvasPixel(12 + 2 * face.width(), 360 + 2 * face.height()), middle);
}

}  // namespace
