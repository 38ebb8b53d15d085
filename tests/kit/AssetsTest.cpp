// The asset facade: lazy default library, exists -> isLocal -> get, refusals, caches, library prefixes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "kit/AssetLibrary.hpp"
#include "kit/Assets.hpp"
#include "kit/display/BitmapData.hpp"
#include "kit/media/Sound.hpp"
#include "kit/net/URLRequest.hpp"
#include "kit/text/Font.hpp"
#include "kit/utils/ByteArray.hpp"
#include "support/Harness.hpp"

namespace {

using kit::Assets;
using kit::AssetType;
using ::testing::_;
using ::testing::InSequence;
using ::testing::Return;

// Each test states the calls it expects on this mock. The strict wrapper used below fails on any
// other call.
class MockLibrary : public kit::AssetLibrary {
 public:
  MOCK_METHOD(bool, exists, (const std::string&, std::optional<AssetType>), (override));
  MOCK_METHOD(bool, isLocal, (const std::string&, std::optional<AssetType>), (override));
  MOCK_METHOD(std::shared_ptr<kit::display::BitmapData>, getBitmapData, (const std::string&), (override));
  MOCK_METHOD(std::shared_ptr<kit::utils::ByteArray>, getBytes, (const std::string&), (override));
  MOCK_METHOD(std::shared_ptr<kit::text::Font>, getFont, (const std::string&), (override));
  MOCK_METHOD(std::shared_ptr<kit::media::Sound>, getMusic, (const std::string&), (override));
  MOCK_METHOD(std::shared_ptr<kit::media::Sound>, getSound, (const std::string&), (override));
  MOCK_METHOD(std::optional<std::string>, getText, (const std::string&), (override));
};

class AssetsTest : public ::testing::Test {
 protected:
  // The facade is reset by the harness, so every test installs its own library.
  void SetUp() override {
    // A fresh strict mock per setup, so expectations and call counts never carry over from an
    // earlier run.
    library = std::make_shared<::testing::StrictMock<MockLibrary>>();
    // The factory counts how often the facade asks for a default library and always hands back the
    // same mock.
    Assets::setDefaultLibraryFactory([this] {
      ++librariesMade;
      return library;
    });
  }

  testkit::Harness harness;
  std::shared_ptr<::testing::StrictMock<MockLibrary>> library;
  int librariesMade = 0;
};

// One facade get, seen from outside: did it answer an object, and which type did it ask for.
struct Get {
  const char* name;
  AssetType type;
  // True when a second facade get should be answered without asking the library again.
  bool cached;
  std::function<void(MockLibrary&, const std::string&, int)> expectGet;  // the library's get, `n` times
  std::function<bool(const std::string&)> call;  // the facade's get: answered something?
};

// Bitmap, font, sound and music are marked cached; bytes and text are not. Each entry's type is
// the one the facade is expected to pass to exists and isLocal.
std::vector<Get> everyGet() {
  // Each call builds a new Sound for a file that is never loaded. The tests only check that some
  // object comes back.
  auto sound = [] { return std::make_shared<kit::media::Sound>(kit::net::URLRequest("no-such.wav")); };
  return {
      {"bitmap", AssetType::IMAGE, true,
       [](MockLibrary& l, const std::string& id, int n) {
         EXPECT_CALL(l, getBitmapData(id))
             .Times(n)
             .WillRepeatedly(Return(std::make_shared<kit::display::BitmapData>(1, 1)));
       },
       [](const std::string& id) { return Assets::getBitmapData(id) != nullptr; }},
      {"font", AssetType::FONT, true,
       [](MockLibrary& l, const std::string& id, int n) {
         EXPECT_CALL(l, getFont(id))
             .Times(n)
             .WillRepeatedly(
                 Return(kit::text::Font::fromFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")));
       },
       [](const std::string& id) { return Assets::getFont(id) != nullptr; }},
      {"sound", AssetType::SOUND, true,
       [sound](MockLibrary& l, const std::string& id, int n) {
         EXPECT_CALL(l, getSound(id)).Times(n).WillRepeatedly(Return(sound()));
       },
       [](const std::string& id) { return Assets::getSound(id) != nullptr; }},
      {"music", AssetType::MUSIC, true,
       [sound](MockLibrary& l, const std::string& id, int n) {
         EXPECT_CALL(l, getMusic(id)).Times(n).WillRepeatedly(Return(sound()));
       },
       [](const std::string& id) { return Assets::getMusic(id) != nullptr; }},
      {"bytes", AssetType::BINARY, false,
       [](MockLibrary& l, const std::string& id, int n) {
         EXPECT_CALL(l, getBytes(id))
             .Times(n)
             .WillRepeatedly(Return(std::make_shared<kit::utils::ByteArray>()));
       },
       [](const std::string& id) { return Assets::getBytes(id) != nullptr; }},
      {"text", AssetType::TEXT, false,
       [](MockLibrary& l, const std::string& id, int n) {
         // getText answers an optional string, so "answered" here means has_value rather than
         // non-null.
         EXPECT_CALL(l, getText(id)).Times(n).WillRepeatedly(Return("words"));
       },
       [](const std::string& id) { return Assets::getText(id).has_value(); }},
  };
}

// The factory runs at the first facade call and never again. exists without a type is expected to
// pass BINARY to the library.
TEST_F(AssetsTest, MakesTheDefaultLibraryAtTheFirstCallAndOnlyThen) {
  EXPECT_EQ(librariesMade, 0);
  EXPECT_CALL(*library, exists("a", std::optional(AssetType::BINARY))).Times(2).WillRepeatedly(Return(false));
  EXPECT_FALSE(Assets::exists("a"));
  EXPECT_EQ(librariesMade, 1);
  EXPECT_FALSE(Assets::exists("a"));
  EXPECT_EQ(librariesMade, 1);
}

// After reset, no library is made: the mock has no expectations and would fail if asked. The two
// refusals write only one trace line, so exists refuses silently and only the get traces.
TEST_F(AssetsTest, WithoutALibraryEveryIdentifierIsRefused) {
  Assets::reset();
  EXPECT_FALSE(Assets::exists("img/a.png", AssetType::IMAGE));
  EXPECT_EQ(Assets::getBitmapData("img/a.png"), nullptr);
  EXPECT_EQ(harness.traceMessages(),
            std::vector<std::string>{"There is no IMAGE asset with the identifier \"img/a.png\""});
}

// InSequence fixes the order: exists, then isLocal, then the kind's own get, each called with that
// kind's type.
TEST_F(AssetsTest, EachGetAsksExistsThenIsLocalThenTheGetWithItsOwnType) {
  for (const Get& get : everyGet()) {
    SCOPED_TRACE(get.name);
    {
      InSequence order;
      EXPECT_CALL(*library, exists("x", std::optional(get.type))).WillOnce(Return(true));
      EXPECT_CALL(*library, isLocal("x", std::optional(get.type))).WillOnce(Return(true));
      get.expectGet(*library, "x", 1);
    }
    EXPECT_TRUE(get.call("x"));
    ::testing::Mock::VerifyAndClearExpectations(library.get());
    // Resetting and running setup again gives the next kind a fresh mock, a fresh factory and an
    // empty cache.
    Assets::reset();
    SetUp();
  }
  // A found asset leaves no trace lines for any kind.
  EXPECT_TRUE(harness.traces().empty());
}

// When exists says no, the strict mock would fail on any isLocal or get call. The facade answers
// nothing and adds exactly one trace line naming the type and the identifier.
TEST_F(AssetsTest, ARefusedIdentifierGetsOneTraceLineAndNone) {
  for (const Get& get : everyGet()) {
    SCOPED_TRACE(get.name);
    EXPECT_CALL(*library, exists("nope", std::optional(get.type))).WillOnce(Return(false));
    const auto before = harness.traceMessages().size();
    EXPECT_FALSE(get.call("nope"));
    const auto messages = harness.traceMessages();
    ASSERT_EQ(messages.size(), before + 1);
    EXPECT_EQ(messages.back(), "There is no " + std::string(kit::assetTypeName(get.type)) +
                                   " asset with the identifier \"nope\"");
    ::testing::Mock::VerifyAndClearExpectations(library.get());
  }
}

// An asset that exists but is not local is never fetched: getBitmapData is not called, null comes
// back and one trace line is written.
TEST_F(AssetsTest, AnAssetThatIsNotLocalIsNotFetched) {
  EXPECT_CALL(*library, exists("far", _)).WillOnce(Return(true));
  EXPECT_CALL(*library, isLocal("far", _)).WillOnce(Return(false));
  EXPECT_EQ(Assets::getBitmapData("far"), nullptr);
  EXPECT_EQ(harness.traceMessages().size(), 1u);
}

// asks is 1 for cached kinds, since the second get is served from the cache. For bytes and text it
// is 2, because each get goes through exists, isLocal and the library's get again.
TEST_F(AssetsTest, BitmapsFontsAndSoundsAreCachedBytesAndTextAreNot) {
  for (const Get& get : everyGet()) {
    SCOPED_TRACE(get.name);
    const int asks = get.cached ? 1 : 2;
    EXPECT_CALL(*library, exists("c", _)).Times(asks).WillRepeatedly(Return(true));
    EXPECT_CALL(*library, isLocal("c", _)).Times(asks).WillRepeatedly(Return(true));
    get.expectGet(*library, "c", asks);
    EXPECT_TRUE(get.call("c"));
    EXPECT_TRUE(get.call("c"));
    ::testing::Mock::VerifyAndClearExpectations(library.get());
    Assets::reset();
    SetUp();
  }
}

// The second call answers first from the cache. Passing false fetches second from the library
// without storing it, so the fourth call still answers first.
TEST_F(AssetsTest, TheSecondRequestAnswersTheFirstObjectUnlessTheCacheIsDeclined) {
  const auto first = std::make_shared<kit::display::BitmapData>(1, 1);
  const auto second = std::make_shared<kit::display::BitmapData>(1, 1);
  EXPECT_CALL(*library, exists("img/a.png", _)).Times(2).WillRepeatedly(Return(true));
  EXPECT_CALL(*library, isLocal("img/a.png", _)).Times(2).WillRepeatedly(Return(true));
  EXPECT_CALL(*library, getBitmapData("img/a.png")).WillOnce(Return(first)).WillOnce(Return(second));
  EXPECT_EQ(Assets::getBitmapData("img/a.png"), first);
  EXPECT_EQ(Assets::getBitmapData("img/a.png"), first);
  EXPECT_EQ(Assets::getBitmapData("img/a.png", false), second);
  EXPECT_EQ(Assets::getBitmapData("img/a.png"), first) << "a declined cache is neither read nor filled";
}

// getSound fills a cache that getMusic reads. getMusic for the same id therefore makes no library
// call, which the strict mock would otherwise reject.
TEST_F(AssetsTest, SoundAndMusicShareTheirCache) {
  const auto sound = std::make_shared<kit::media::Sound>(kit::net::URLRequest("no-such.wav"));
  EXPECT_CALL(*library, exists("dialog", std::optional(AssetType::SOUND))).WillOnce(Return(true));
  EXPECT_CALL(*library, isLocal("dialog", _)).WillOnce(Return(true));
  EXPECT_CALL(*library, getSound("dialog")).WillOnce(Return(sound));
  EXPECT_EQ(Assets::getSound("dialog"), sound);
  EXPECT_EQ(Assets::getMusic("dialog"), sound);
}

// A null from the library is neither cached nor traced. The second get asks all three library
// calls again, and the trace log stays empty.
TEST_F(AssetsTest, AFileThatDoesNotDecodeAnswersNoneSilentlyAndIsAskedForAgain) {
  EXPECT_CALL(*library, exists("img/bad.png", _)).Times(2).WillRepeatedly(Return(true));
  EXPECT_CALL(*library, isLocal("img/bad.png", _)).Times(2).WillRepeatedly(Return(true));
  EXPECT_CALL(*library, getBitmapData("img/bad.png")).Times(2).WillRepeatedly(Return(nullptr));
  EXPECT_EQ(Assets::getBitmapData("img/bad.png"), nullptr);
  EXPECT_EQ(Assets::getBitmapData("img/bad.png"), nullptr);
  EXPECT_TRUE(harness.traces().empty());
}

// The default: prefix is stripped before the library sees the identifier.
TEST_F(AssetsTest, APrefixBeforeAColonNamesTheLibrary) {
  EXPECT_CALL(*library, exists("img/a.png", std::optional(AssetType::IMAGE))).WillOnce(Return(true));
  EXPECT_CALL(*library, isLocal("img/a.png", _)).WillOnce(Return(true));
  EXPECT_CALL(*library, getBitmapData("img/a.png"))
      .WillOnce(Return(std::make_shared<kit::display::BitmapData>(1, 1)));
  EXPECT_NE(Assets::getBitmapData("default:img/a.png"), nullptr);

  // No other library exists, so it is never asked on another's behalf.
  EXPECT_EQ(Assets::getBitmapData("other:img/a.png"), nullptr);
  EXPECT_FALSE(Assets::exists("other:img/a.png"));
  EXPECT_EQ(harness.traceMessages().back(),
            "There is no IMAGE asset with the identifier \"other:img/a.png\"");
}

}  // namespace
