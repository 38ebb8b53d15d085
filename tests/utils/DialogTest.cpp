// The dialogue box: advancing with the click sound, the end action without sound and again on every
// click, faces per step, the lists it shares with its scene, and what it paints.
#include <gtest/gtest.h>

#include "gale2d/utils/Image.hpp"
#include "kit/backend/headless/HeadlessAudio.hpp"
#include "support/Harness.hpp"
#include "utils/Dialog.hpp"
#include "utils/GameFolder.hpp"
#include "utils/RecordingGraphics.hpp"
#include "utils/SoundManager.hpp"

using utils::Dialog;

namespace {

Dialog::Lines lines(std::vector<std::string> text) {
  return std::make_shared<std::vector<std::string>>(std::move(text));
}
Dialog::Steps steps(std::vector<Dialog::Step> s) {
  return std::make_shared<std::vector<Dialog::Step>>(std::move(s));
}

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.boot([] { gale2d::Gale::init(); });
    utils::SoundManager::add("dialog", "dialog", 0.3);
    box.end = [this] { ++ends; };
  }
  // Clicks made so far that played the click sound.
  int clicks() {
    h.frames(1);
    return int(kit::backend::HeadlessAudio::installed()->played().size());
  }

  testkit::Harness h;
  testgame::GameFolder folder;
  Dialog box;
  int ends = 0;
  std::shared_ptr<gale2d::utils::Image> face0 = std::make_shared<gale2d::utils::Image>();
  std::shared_ptr<gale2d::utils::Image> face1 = std::make_shared<gale2d::utils::Image>();
};

TEST_F(DialogTest, ClicksAdvanceWithTheSoundThenEveryClickOnTheEndLineRunsTheEndSilently) {
  box.put(0, face0, lines({"Hello.", "Bye."}));
  box.setSequence(steps({{0, 0}, {0, 1}}));
  box.setEnd(0, 1);
  box.load();
  EXPECT_EQ(box.current_text, "Hello.");
  EXPECT_EQ(clicks(), 0) << "the first line shows without the sound";
  box.nextText();
  EXPECT_EQ(box.current_text, "Bye.");
  EXPECT_EQ(clicks(), 1);
  EXPECT_EQ(ends, 0);
  for (int more = 1; more <= 2; ++more) {
    box.nextText();
    EXPECT_EQ(ends, more);
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(box.sc, 1);
    EXPECT_EQ(box.current_text, "Bye.");
  }
}

TEST_F(DialogTest, TwoStepsWithTheSameTextChangeOnlyTheFaceAndStillClick) {
  auto rec = testgame::RecordingGraphics::install();
  box.put(0, face0, lines({"Same."}));
  box.put(1, face1, lines({"Same.", "End."}));
  box.setSequence(steps({{1, 0}, {0, 0}, {1, 1}}));
  box.setEnd(1, 1);
  box.load();
  box.draw();
  box.nextText();
  box.draw();
  EXPECT_EQ(clicks(), 1);
  EXPECT_EQ(ends, 0);
  ASSERT_EQ(rec->draws.size(), 2u);
  EXPECT_EQ(rec->draws[0].what, face1);
  EXPECT_EQ(rec->draws[1].what, face0);
  const auto& d = rec->draws[1];
  EXPECT_EQ(std::vector<double>({d.x, d.y, d.sx, d.sy, d.ox, d.oy}),
            std::vector<double>({12, 360, 4, 4, 0, 0}));
  ASSERT_EQ(rec->prints.size(), 2u);
  EXPECT_EQ(rec->prints[1].text, "Same.");
  EXPECT_EQ(std::vector<double>({rec->prints[1].x, rec->prints[1].y, rec->prints[1].sx}),
            std::vector<double>({144, 356, 1.5}));
}

TEST_F(DialogTest, ADialogueThatOpensOnItsEndLineEndsAtTheFirstClick) {
  box.put(0, face0, lines({"Only."}));
  box.setSequence(steps({{0, 0}}));
  box.setEnd(0, 0);
  box.load();
  box.nextText();
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(clicks(), 0);
}

TEST_F(DialogTest, ItSharesTheScenesListsButCopiesTheEndLine) {
  auto said = lines({"a", "b", "c"});
  box.put(2, face0, said);
  ASSERT_EQ(box.dialogs.size(), 3u);
  ASSERT_EQ(box.faces.size(), 3u);
  EXPECT_EQ(box.dialogs[0], nullptr);
  EXPECT_EQ(box.faces[1], nullptr);
  EXPECT_EQ(box.dialogs[2], said);
  box.setEnd(2, 2);
  (*said)[2] = "changed";
  EXPECT_EQ(box.end_text, "c");
  auto order = steps({{2, 0}, {2, 1}, {2, 2}});
  box.setSequence(order);
  box.load();
  box.nextText();
  box.setSequence(steps({{2, 0}, {2, 0}, {2, 1}}));  // not rewound: the next click goes on from step 1
  box.nextText();
  EXPECT_EQ(box.sc, 2);
  EXPECT_EQ(box.current_text, "b");
}

TEST_F(DialogTest, BrokenScriptsNeitherCrashNorReadOutsideTheirLists) {
  box.end = nullptr;
  box.put(0, face0, lines({"One.", "Two."}));
  box.setSequence(steps({{0, 0}, {5, 9}}));
  box.setEnd(3, 3);  // no such line: the end line stays empty
  box.load();
  box.nextText();  // to a step that points nowhere
  box.nextText();  // past the last step
  box.draw();
  EXPECT_EQ(box.sc, 1);
  Dialog empty;
  empty.load();
  empty.draw();
  empty.nextText();  // empty texts are equal: the missing end action is skipped
  EXPECT_EQ(empty.sc, 0);
}

}  // namespace
