// The kit's platform seams as a program meets them: nothing picked for it, and the sound engine made
// only when a sound first plays.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "kit/Lib.hpp"
#include "kit/backend/Audio.hpp"
#include "kit/backend/headless/HeadlessAudio.hpp"
#include "kit/media/Sound.hpp"
#include "kit/net/URLRequest.hpp"
#include "support/Harness.hpp"
#include "support/SoundFiles.hpp"
#include "support/TempFolder.hpp"

namespace {

// Clearing the library and every seam first means each case meets an empty slot, whatever earlier
// tests installed. Each call must throw std::logic_error whose message holds the name of the
// installing call. A call that returns is recorded as a failure, and any other exception leaves
// the loop and fails the test.
TEST(PlatformSeams, WithNothingInstalledEachSeamNamesTheCallThatInstallsIt) {
  kit::Lib::shutdown();
  kit::Lib::useBackend(nullptr);
  kit::backend::useAudio(nullptr);
  kit::backend::useAudioMaker(nullptr);
  kit::backend::useSoundDecoder(nullptr);
  struct {
    const char* what;
    std::function<void()> run;
    const char* names;
  } cases[] = {
      {"create", [] { kit::Lib::create({}, 8, 8, 60.0, 0, 0, "none"); }, "kit::Lib::useBackend"},
      {"the clock", [] { kit::Lib::getTimer(); }, "kit::Lib::useBackend"},
      {"a sound", [] { kit::media::Sound sound{kit::net::URLRequest("any.wav")}; }, "useSoundDecoder"},
      {"a playback", [] { kit::backend::audio(); }, "useAudioMaker"},
  };
  for (const auto& c : cases) {
    try {
      c.run();
      ADD_FAILURE() << c.what << " went ahead on nothing";
    } catch (const std::logic_error& error) {
      EXPECT_THAT(error.what(), testing::HasSubstr(c.names)) << c.what;
    }
  }
}

TEST(PlatformSeams, TheEngineIsMadeAtTheFirstPlaybackAndAgainOnlyAfterItWasLetGo) {
  testkit::Harness harness;
  harness.boot({});
  testkit::TempFolder files;
  kit::media::Sound sound{
      kit::net::URLRequest(files.write("tick.wav", testkit::wavBytes({8000, 1, 16, 80})))};
  int made = 0;
  // Any engine the harness put in place is dropped, so the first play has to ask the maker. The
  // maker counts its calls and hands back a headless engine.
  kit::backend::useAudio(nullptr);
  kit::backend::useAudioMaker([&made] {
    ++made;
    return std::make_shared<kit::backend::HeadlessAudio>();
  });
  EXPECT_EQ(made, 0) << "a sound that never plays opens no device";
  // Two plays in a row ask the maker once: the second play reuses the engine the first one made.
  sound.play();
  sound.play();
  EXPECT_EQ(made, 1);
  // As at the end of the frame loop.
  kit::backend::useAudio(nullptr);
  sound.play();
  EXPECT_EQ(made, 2);
  // The maker holds a reference to the local count, so it is removed before that count goes out of
  // scope.
  kit::backend::useAudioMaker(nullptr);
}

}  // namespace
