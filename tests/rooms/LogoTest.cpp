// The two logo rooms: their fades, the hold, the picture swap and the rooms they ask for, update by update.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rooms/Logo.hpp"
#include "rooms/MyLogo.hpp"
#include "rooms/StoryRoomFixture.hpp"
#include "utils/Timer.hpp"

namespace {

using rooms::Rooms;

class LogoRooms : public storytest::StoryRoomTest {
 protected:
  // Runs updates of the current room until `room` has been asked for, up to `limit`; answers the
  // number of the update that asked (counted from 1), or 0.
  int updatesUntilAsked(const std::string& wanted, int limit) {
    for (int n = 1; n <= limit; ++n) {
      update();
      for (const auto& name : manager->asked) {
        if (name == wanted) return n;
      }
    }
    return 0;
  }
};

TEST_F(LogoRooms, StartUpCoversTheWindowAndShowsTheOrganisersLogo) {
  EXPECT_EQ(manager->level, Rooms::logo);
  EXPECT_EQ(manager->alpha, 1.0);
}

TEST_F(LogoRooms, FirstLogoAsksForTheMakersLogoOnceOnUpdate202) {
  EXPECT_EQ(updatesUntilAsked("mylogo", 400), 202);
  EXPECT_LT(manager->alpha, 0);
  EXPECT_GT(manager->alpha, -1e-12);
  // The room stays current through the fade to black and asks no more.
  int more = 0;
  while (manager->level == Rooms::logo && more < 400) {
    update();
    ++more;
  }
  EXPECT_EQ(manager->level, Rooms::mylogo);
  EXPECT_EQ(manager->asked, std::vector<std::string>{"mylogo"});
}

TEST_F(LogoRooms, MakersLogoHoldsFromUpdate53AndAsksForBeginOnUpdate203) {
  ASSERT_EQ(updatesUntilAsked("mylogo", 400), 202);
  while (manager->level == Rooms::logo) update();
  auto logo = room<rooms::MyLogo>(Rooms::mylogo);
  EXPECT_NEAR(manager->alpha, 1.02, 1e-9);

  std::vector<int> swaps;
  int asked = 0;
  auto shown = logo->current;
  EXPECT_EQ(shown, logo->background);
  for (int n = 1; n <= 260; ++n) {
    update();
    if (n == 52) {
      EXPECT_EQ(logo->alarm->alarm, 1) << "still clearing";
    }
    if (n == 53) {
      EXPECT_EQ(logo->alarm->alarm, 150) << "the hold";
    }
    if (logo->current != shown) {
      swaps.push_back(n);
      shown = logo->current;
    }
    if (asked == 0 && manager->asked.back() == "begin") asked = n;
  }
  EXPECT_EQ(asked, 203);
  EXPECT_EQ(manager->asked, (std::vector<std::string>{"mylogo", "begin"}));
  // The pictures swap every 15 updates for as long as the room is current, through the fade to "begin".
  std::vector<int> every15;
  for (int n = 15; n <= 260; n += 15) every15.push_back(n);
  EXPECT_EQ(swaps, every15);
  EXPECT_EQ(manager->level, Rooms::mylogo);
}

TEST_F(LogoRooms, MakersLogoStartsItsHoldOnAnAlreadyClearCover) {
  manager->changeRoom("mylogo");
  auto logo = room<rooms::MyLogo>(Rooms::mylogo);
  manager->alpha = -0.5;
  update();
  EXPECT_EQ(manager->alpha, -0.5);
  EXPECT_EQ(logo->alarm->alarm, 150);
  update(149);
  EXPECT_TRUE(manager->asked.empty());
  update();
  EXPECT_EQ(manager->asked, std::vector<std::string>{"begin"});
}

TEST_F(LogoRooms, ClicksAndKeysChangeNothing) {
  for (Rooms value : {Rooms::logo, Rooms::mylogo}) {
    manager->changeRoom(rooms::roomName(value));
    const double alpha = manager->alpha;
    manager->mouse(400, 240, "l");
    manager->mouse(10, 10, "wu");
    manager->keyboard("escape", false);
    manager->keyboard("space", false);
    EXPECT_EQ(manager->alpha, alpha);
  }
  EXPECT_EQ(room<rooms::MyLogo>(Rooms::mylogo)->current, room<rooms::MyLogo>(Rooms::mylogo)->background);
  EXPECT_EQ(room<rooms::Logo>(Rooms::logo)->alarm->alarm, 2);
  EXPECT_TRUE(manager->asked.empty());
}

}  // namespace
