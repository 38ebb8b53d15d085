// The whole game on the headless back end, from start-up to the credits, played by a scripted player
// who reads every dialogue line, clicks on, and plays each duel: both roads after a duel are walked.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DefaultAssetLibrary.hpp"
#include "Main.hpp"
#include "kit/Random.hpp"
#include "kit/backend/Audio.hpp"
#include "kit/backend/headless/HeadlessAudio.hpp"
#include "rooms/Credits.hpp"
#include "rooms/DialogueScene.hpp"
#include "rooms/Level.hpp"
#include "rooms/RoomManager.hpp"
#include "support/Harness.hpp"
#include "support/Player.hpp"
#include "utils/Dialog.hpp"
#include "utils/Timer.hpp"

namespace {

using kit::backend::HeadlessAudio;
using rooms::Rooms;
using testkit::Player;

// Every line of every scene in the order the player sees it, as the story is written; the capitals of
// Ordok's lines are as shown on screen.
const std::vector<std::pair<std::string, std::vector<std::string>>> kStory = {
    {"begin", {"...", "Oh, my back hurts already. I can't wait anymore!"}},
    {"begin1",
     {"...yeah, say that he is the \nthe strongest Korvel plater.",
      "Hold it! The one who created\nthe game have to be a thousand times stronger!",
      "Yes, he probably already died a long time ago, but...", "Woah, i will have to take part in it."}},
    {"registration", {"...", "Huh, it will be interesting..", "Come to the first opponent, please."}},
    {"battle1",
     {"Wish you good game.", "Wish you good game.", "I did not see you here, are you beginner?",
      "You can say so. Let's get started."}},
    {"battle1_final",
     {"How is that possible? I went to the semifinals in the \n last time...",
      "You have a good style, but you're too much \ntime on the elements.", "Hopefully we'll play again."}},
    {"battle2",
     {"Wish you good game.", "Wish you good game.",
      "I hope at least this tournament will amuse me. Be\nthe best - boring.", "Yeap."}},
    {"battle2_final",
     {"What is this style of game? How could you do this? \nEven in professional tournaments \ndo not play "
      "so well!",
      "I told you that I understand.", " ...", "I will remember you."}},
    {"battle3",
     {"Wish you good game.", "Wish you good game.", "So even such a noble girls are playing?",
      "Noble? How did you know?", "It is easy to understand.", "...",
      "Yes, I have been playing since my childhood.\nMy grandfather constantly played it, so I did.",
      "I'm flattered, let's begin."}},
    {"battle3_final", {"Thanks for the game.", "No, it's thanks to you. I hope we'll meet again."}},
    {"battle4",
     {"Wish you good game.", "Wish you good game.",
      "Though I look small, you should not give in to\n me! Two have already paid for \nthe self-confidence!",
      "I wasn`t going to give up, let's play!"}},
    {"battle4_final",
     {"Thanks... For the... Game... ", "Thanks for the game.",
      "Wonderful game. You are amazing. I looking\nforward to our next meeting.",
      "I am glad that even the kids playing it."}},
    {"battle5",
     {"Wish you good game.", "WISH YOU GOOD GAME.",
      "You come from Lab'rhaga to participate \nin the tournament?", "I'VE BEEN WANTING TO TEST MY STRENGTH!",
      "Well, let's try it out."}},
    {"battle5_final",
     {"HUH! YOU'RE A GENIUS, WHAT'S YOUR NAME?", "It is not important, but you also wonderfully played.",
      "THANKS FOR THE GAME!!", "And thank you."}},
    {"battle6",
     {"Wish you good game.", "Wish you good game...", "You are fantastic. I saw your games.",
      "Even though I put all my money that i won, \nbut now I'm not so sure.", "Giving up already?",
      "No, I will try my best."}},
    {"battle6_final",
     {"You were so close .. You really would benefit all, \nif I was not here.",
      "This is just the comforting words of the victorious,\n I do not need them. I will train even\n "
      "harder."}},
    {"battle7", {"Wish you good game.", "Wish you good game. It will be interesting."}},
    {"battle7_final",
     {"Wow! I am very surprised! Where did you learn to\n play?",
      "All my life I lived in playing Korvel, so \nI had a lot of practice.", "May I ask your name?",
      "Oburu.", "Henceforth, Oburu, I christen you Korvel god!",
      "Heh, you're weird ... but thanks for playing.", "And thank you."}},
    {"end",
     {"\xD0\x9A"
      "What a wonderful generation is coming...",
      "I'm too old for this, though handed my\nduties in my old age.",
      "Ah, yes! In the south, someone saw a \nflying whale. One hundred years have not seen them.",
      "Time for the last adventure, huh?"}},
};

const std::vector<std::string> kRoad = {
    "logo", "mylogo",        "begin",   "begin1",  "registration",  "battle1",
    "game", "battle1_final", "battle2", "game",    "battle2_final", "battle3",
    "game", "battle3_final", "battle4", "game",    "battle4_final", "battle5",
    "game", "battle5_final", "battle6", "game",    "battle6_final", "battle7",
    "game", "battle7_final", "end",     "credits",
};

class Story : public ::testing::Test {
 protected:
  void SetUp() override {
    // With this seed the player wins every duel it aims to win at the first try; another seed may
    // bring replays of duels one to six, which the test allows, or a duel lost on purpose that is won.
    kit::Random::seed(5);
    kit::backend::useAudio(std::make_shared<HeadlessAudio>());
    h.bootGame();
    manager = Main::roomManager();
    ASSERT_NE(manager, nullptr);
    audio = HeadlessAudio::installed();
    ASSERT_NE(audio, nullptr);
    player = std::make_unique<Player>(h, *manager);
  }

  std::string here() const { return rooms::roomName(manager->level); }
  bool fading() const { return manager->alarm->alarm != -1; }
  // One frame; a room entered in it joins the road.
  void frame() {
    h.frames(1);
    ++frames;
    if (road.empty() || road.back() != here()) road.push_back(here());
  }
  void untilLeft(const std::string& room, int limit = 2000) {
    for (int i = 0; i < limit && here() == room; ++i) frame();
  }
  std::size_t playbacks(const std::string& id) const {
    const std::string& path = *DefaultAssetLibrary::path.at(id);
    std::size_t n = 0;
    for (const auto& p : audio->played()) n += p.path == path;
    return n;
  }

  // Waits for the cover to clear, then reads and clicks until the scene asks for another room.
  void readScene() {
    const std::string room = here();
    auto scene = std::dynamic_pointer_cast<rooms::DialogueScene>(manager->room(manager->level));
    ASSERT_NE(scene, nullptr) << room;
    while (fading()) frame();
    std::vector<std::string> lines;
    for (int clicks = 0; clicks < 20 && !fading(); ++clicks) {
      lines.push_back(scene->dial->current_text);
      const std::size_t clicksHeard = playbacks("dialog");
      h.input().click(400, 200);
      frame();
      // The click that ends the scene starts the fade and is silent; every other one is heard.
      EXPECT_EQ(playbacks("dialog"), clicksHeard + (fading() ? 0 : 1)) << room << " line " << lines.size();
    }
    shown.emplace_back(room, lines);
    untilLeft(room);
  }

  void playDuel(Player::Aim aim, Player::Result expected) {
    const Player::Result result = player->playDuel(aim);
    EXPECT_EQ(result, expected) << "duel before "
                                << (manager->game->current_battle
                                        ? rooms::battleName(*manager->game->current_battle)
                                        : std::string("?"));
    outcomes.push_back(result);
  }

  testkit::Harness h;
  std::shared_ptr<rooms::RoomManager> manager;
  HeadlessAudio* audio = nullptr;
  std::unique_ptr<Player> player;
  std::vector<std::string> road;
  std::vector<std::pair<std::string, std::vector<std::string>>> shown;
  std::vector<Player::Result> outcomes;
  std::int64_t frames = 0;
};

void writeTranscript(const std::vector<std::pair<std::string, std::vector<std::string>>>& shown) {
  const char* file = std::getenv("KORVEL_TRANSCRIPT");
  if (!file || !*file) return;
  std::ofstream out(file, std::ios::binary);
  for (const auto& [room, lines] : shown) {
    for (const std::string& line : lines) {
      std::string escaped;
      for (char c : line) escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
      out << room << '\t' << escaped << '\n';
    }
  }
}

TEST_F(Story, FromTheFirstLogoToTheCredits) {
  frame();
  untilLeft("logo");
  untilLeft("mylogo");
  ASSERT_EQ(here(), "begin");

  for (int duel = 1; duel <= 7; ++duel) {
    while (here() != "battle" + std::to_string(duel) && here() != "credits") readScene();
    readScene();
    ASSERT_EQ(here(), "game");
    if (duel == 3) playDuel(Player::Aim::Lose, Player::Result::Lost);
    if (duel == 7) {
      playDuel(Player::Aim::Lose, Player::Result::Lost);
    } else {
      // A duel lost against the player's aim is played again, as the game wants.
      Player::Result result = Player::Result::Lost;
      for (int tries = 0; tries < 5 && result == Player::Result::Lost; ++tries) {
        result = player->playDuel(Player::Aim::Win);
        outcomes.push_back(result);
      }
      EXPECT_EQ(result, Player::Result::Won) << "duel " << duel;
    }
    untilLeft("game");
  }
  readScene();  // after the seventh duel
  readScene();  // the ending
  ASSERT_EQ(here(), "credits");
  // The credits are the end: the pictures go on changing and no room follows.
  auto credits = std::dynamic_pointer_cast<rooms::Credits>(manager->room(Rooms::credits));
  std::vector<int> pictures;
  for (int i = 0; i < 600; ++i) {
    frame();
    if (pictures.empty() || pictures.back() != credits->current + 1) pictures.push_back(credits->current + 1);
  }
  ASSERT_GE(pictures.size(), 11u);
  EXPECT_EQ(std::vector<int>(pictures.begin(), pictures.begin() + 11),
            (std::vector<int>{1, 2, 3, 4, 5, 6, 3, 4, 5, 6, 3}));

  writeTranscript(shown);
  std::string results;
  for (Player::Result r : outcomes)
    results += r == Player::Result::Won ? 'W' : r == Player::Result::Lost ? 'L' : '?';
  std::printf(
      "story: %lld frames, %lld cards placed, duel results %s, %zu click sounds, %zu theme playbacks\n",
      static_cast<long long>(frames + player->frames), static_cast<long long>(player->placements),
      results.c_str(), playbacks("dialog"), playbacks("soundTheme"));
  EXPECT_EQ(road, kRoad);
  EXPECT_EQ(shown, kStory);

  // Each playback of the theme that ends is followed by the next, within a frame, at the same volume.
  const std::string& theme = *DefaultAssetLibrary::path.at("soundTheme");
  std::vector<HeadlessAudio::Played> plays;
  for (const auto& p : audio->played()) {
    if (p.path == theme) plays.push_back(p);
  }
  ASSERT_GE(plays.size(), 3u) << "the run is long enough for the theme to repeat";
  for (std::size_t k = 0; k < plays.size(); ++k) {
    EXPECT_DOUBLE_EQ(plays[k].volumes.front(), 0.3);
    if (k + 1 < plays.size()) {
      EXPECT_EQ(plays[k].end, HeadlessAudio::Played::End::Completed);
      EXPECT_LE(plays[k + 1].at - plays[k].endedAt, 17u) << "playback " << k + 1;
    } else {
      EXPECT_EQ(plays[k].end, HeadlessAudio::Played::End::None);
    }
  }
}

}  // namespace
