// The audio module: one source or all of them, in the order they were made, and the count of playing ones.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gale2d/Gale.hpp"
#include "gale2d/utils/GaleAudio.hpp"
#include "gale2d/utils/Source.hpp"
#include "kit/Assets.hpp"
#include "kit/Lib.hpp"
#include "kit/backend/headless/HeadlessAudio.hpp"
#include "support/Harness.hpp"
#include "support/SoundFiles.hpp"
#include "support/TempFolder.hpp"

using gale2d::Gale;
using gale2d::utils::GaleAudio;
using gale2d::utils::Source;
using kit::backend::HeadlessAudio;

namespace {

// Each test gets three registered sounds, "a", "b" and "c", each written as its own WAV file in a
// temporary folder, plus a fresh GaleAudio, so its `_sources` list starts empty.
class AudioTest : public ::testing::Test {
 protected:
  AudioTest() {
    auto shelf = std::make_shared<testkit::SoundShelf>();
    for (const char* id : {"a", "b", "c"})
      shelf->put(id, files.write(std::string(id) + ".wav", testkit::wavBytes({8000, 1, 16, 8000})));
    // The shelf becomes the default asset library before the harness boots.
    kit::Assets::setDefaultLibraryFactory([shelf] { return shelf; });
    harness.boot({});
    Gale::audio = std::make_shared<GaleAudio>();
  }

  // The files of the playbacks that began from the `from`-th on.
  std::vector<std::string> begun(std::size_t from) {
    std::vector<std::string> names;
    // `played()` keeps every playback since boot; passing an earlier `heard()` count skips the
    // ones already checked.
    const auto& all = HeadlessAudio::installed()->played();
    for (std::size_t i = from; i < all.size(); ++i)
      names.push_back(all[i].path.substr(all[i].path.size() - 5, 1));
    return names;
  }
  std::size_t heard() { return HeadlessAudio::installed()->played().size(); }

  testkit::TempFolder files;
  testkit::Harness harness;
};

TEST_F(AudioTest, PauseResumeAndStopWithoutASourceReachEverySourceInTheOrderMade) {
  auto& audio = *Gale::audio;
  auto a = audio.newSource("a");
  auto b = audio.newSource("b");
  auto c = audio.newSource("c");
  // An id with no file adds no entry to `_sources`, as the list compared at the end shows.
  audio.newSource("missing");  // not registered: never reached
  c->play();
  a->play();
  // Playbacks show up in the record only after a frame has run.
  harness.frames(1);
  EXPECT_EQ(begun(0), (std::vector<std::string>{"c", "a"}));
  EXPECT_EQ(audio.getSourceCount(), 2);

  audio.pause();
  EXPECT_TRUE(a->isPaused());
  EXPECT_TRUE(b->isStopped());  // never played, so it has nothing to pause
  EXPECT_TRUE(c->isPaused());
  EXPECT_EQ(audio.getSourceCount(), 0);

  const std::size_t before = heard();
  audio.resume();
  harness.frames(1);
  // Resume follows the order the sources were made, so "a" comes back before "c" even though "c"
  // was played first.
  EXPECT_EQ(begun(before), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(audio.getSourceCount(), 2);

  audio.stop();
  for (const auto& s : {a, b, c}) EXPECT_TRUE(s->isStopped());
  EXPECT_EQ(audio.getSourceCount(), 0);
  // The sources are kept even after they stop.
  EXPECT_EQ(audio._sources, (std::vector<std::shared_ptr<Source>>{a, b, c}));
}

TEST_F(AudioTest, WithASourceEachOperationReachesThatSourceOnly) {
  auto& audio = *Gale::audio;
  auto a = audio.newSource("a");
  auto b = audio.newSource("b");
  audio.play();  // without a source: nothing
  harness.frames(1);
  // With no source given, play starts nothing at all.
  EXPECT_EQ(heard(), 0u);

  audio.play(a);
  audio.play(b);
  harness.frames(1);
  EXPECT_EQ(audio.getSourceCount(), 2);
  audio.pause(b);
  EXPECT_FALSE(a->isPaused());
  EXPECT_TRUE(b->isPaused());
  EXPECT_EQ(audio.getSourceCount(), 1);
  audio.resume(b);
  EXPECT_EQ(audio.getSourceCount(), 2);
  audio.stop(a);
  EXPECT_TRUE(a->isStopped());
  EXPECT_FALSE(b->isStopped());
  EXPECT_EQ(audio.getSourceCount(), 1);
}

TEST_F(AudioTest, NewSourceMakesASourceOfTheGivenType) {
  auto& audio = *Gale::audio;
  EXPECT_FALSE(audio.newSource("a")->isStatic());
  EXPECT_TRUE(audio.newSource("a", "static")->isStatic());
  // The type name is compared case by case, so "Static" gives a non-static source.
  EXPECT_FALSE(audio.newSource("a", "Static")->isStatic());
  EXPECT_EQ(audio._sources.size(), 3u);
  // Making sources plays nothing, so none counts as playing.
  EXPECT_EQ(audio.getSourceCount(), 0);
}

}  // namespace
