// The credits room: its fade, the picture cycle as counted from its entry, the text, and no way out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gale2d/utils/Image.hpp"
#include "kit/Assets.hpp"
#include "rooms/Credits.hpp"
#include "rooms/StoryRoomFixture.hpp"
#include "utils/Graphics.hpp"
#include "utils/Timer.hpp"

namespace {

using rooms::Rooms;

// Each test starts from StoryRoomTest's setup and gets the credits room that the manager already
// holds.
class CreditsRoom : public storytest::StoryRoomTest {
 protected:
  void SetUp() override {
    StoryRoomTest::SetUp();
    // room<> looks the room up by enum; a null result ends the test here, before any use of
    // credits.
    credits = room<rooms::Credits>(Rooms::credits);
    ASSERT_NE(credits, nullptr);
  }
  std::shared_ptr<rooms::Credits> credits;
};

// backs[i] must hold titles_(i+1), so index 0 is the first title picture and index 5 is the sixth.
TEST_F(CreditsRoom, LoadsTheSixTitlePicturesInOrder) {
  ASSERT_EQ(credits->backs.size(), 6u);
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(credits->backs[std::size_t(i - 1)]->_bitmapData,
              kit::Assets::getBitmapData("img/titles/titles_" + std::to_string(i) + ".png"));
  }
  EXPECT_EQ(credits->background->_bitmapData, kit::Assets::getBitmapData("img/credits_logo.png"));
  EXPECT_EQ(credits->current, 0);
  // An alarm of -1 means the picture timer is not running until the room is entered.
  EXPECT_EQ(credits->back_alarm->alarm, -1);
}

TEST_F(CreditsRoom, PicturesChangeOnUpdates114_159_204AndCycleThroughTheLastFour) {
  enter("credits");
  ASSERT_EQ(manager->level, Rooms::credits);
  // Entering starts the fade at full alpha, with a small margin above 1.
  ASSERT_GE(manager->alpha, 1.0);
  ASSERT_LE(manager->alpha, 1.02);

  int armed = 0;
  std::vector<int> changes;
  std::vector<int> pictures;  // numbered as in their paths
  for (int n = 1; n <= 520; ++n) {
    const int before = credits->current;
    update();
    // Records the first update on which the picture timer is running; the test expects update 70.
    if (armed == 0 && credits->back_alarm->alarm != -1) armed = n;
    if (credits->current != before) {
      changes.push_back(n);
      pictures.push_back(credits->current + 1);
    }
  }
  EXPECT_EQ(armed, 70);
  ASSERT_GE(changes.size(), 3u);
  // The first change comes 44 updates after the timer starts at 70, and later changes come every
  // 45. Over 520 updates the changes fall on 114 + 45k for k = 0..9, which gives the ten pictures
  // 2..6 followed by 3..6 and 3.
  EXPECT_EQ(std::vector<int>(changes.begin(), changes.begin() + 3), (std::vector<int>{114, 159, 204}));
  for (std::size_t i = 1; i < changes.size(); ++i) EXPECT_EQ(changes[i] - changes[i - 1], 45);
  EXPECT_EQ(pictures, (std::vector<int>{2, 3, 4, 5, 6, 3, 4, 5, 6, 3}));
  // By update 520 the fade has run out.
  EXPECT_LE(manager->alpha, 0);
}

// Clicks every 7th update and presses escape every 11th; asked must stay empty, so no room change
// is ever requested.
TEST_F(CreditsRoom, NeverLeavesWhateverThePlayerDoes) {
  enter("credits");
  manager->asked.clear();
  for (int n = 0; n < 600; ++n) {
    if (n % 7 == 0) manager->mouse(400, 240, "l");
    if (n % 11 == 0) manager->keyboard("escape", false);
    update();
  }
  EXPECT_TRUE(manager->asked.empty());
  EXPECT_EQ(manager->level, Rooms::credits);
}

TEST_F(CreditsRoom, TextLiesOverTheCurrentPicture) {
  EXPECT_STREQ(rooms::Credits::text,
               "Art -> Pendrix\nCode -> Pendrix\nMusic -> Oren Halvik\n\nSpecial thanks to:\nBrindle and "
               "Mosscourt <3");
  manager->changeRoom("credits");
  // Picture index 3 is titles_4.png.
  credits->current = 3;
  // The picture alone, then the room: the text changes the top-left corner only.
  utils::Graphics::draw(credits->backs[3], 0, 0);
  std::vector<std::uint32_t> plain;
  // Samples every other pixel of the top-left area, x 16..298 and y 16..158, where the text is
  // drawn.
  for (int y = 16; y < 160; y += 2)
    for (int x = 16; x < 300; x += 2) plain.push_back(h.canvasPixel(x, y));
  manager->draw();
  std::vector<std::uint32_t> shown;
  for (int y = 16; y < 160; y += 2)
    for (int x = 16; x < 300; x += 2) shown.push_back(h.canvasPixel(x, y));
  EXPECT_NE(shown, plain);
  // The picture is drawn at four times its size, so window pixel (600, 400) shows picture pixel
  // (150, 100). That spot is far from the text and must be unchanged.
  EXPECT_EQ(h.canvasPixel(600, 400), credits->backs[3]->_bitmapData->getPixel32(150, 100));
}

}  // namespace
