// The real game started from a damaged copy of its folder: it says what went wrong and plays on.
#include <gtest/gtest.h>
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "Main.hpp"
#include "support/Harness.hpp"
#include "support/PngFiles.hpp"
#include "support/RandomPlayer.hpp"
#include "support/SoundFiles.hpp"
#include "support/TempFolder.hpp"

namespace {

namespace fs = std::filesystem;

const std::string kManifestWarning = "Warning: Could not load asset manifest";
const std::string kNoDialog = "Sound dialog wasn`t load :c";
const std::string kNoTheme = "Sound soundTheme wasn`t load :c";
// The facade's own line for an identifier the registry does not know.
std::string noImage(const std::string& id) { return "There is no IMAGE asset with the identifier \"" + id + "\""; }

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::vector<fs::path> filesEndingIn(const fs::path& root, const std::string& extension) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file() && entry.path().extension() == extension) found.push_back(entry.path());
  std::sort(found.begin(), found.end());
  return found;
}

void setLe32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + std::size_t(i)] = char(value >> (8 * i));
}

// A valid picture of 3 x 2 pixels, far smaller than any the game draws.
void writeTinyPng(const fs::path& file) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3, 2);
  cairo_surface_write_to_png(surface, file.c_str());
  cairo_surface_destroy(surface);
}

struct Damage {
  const char* name;
  std::function<void(const fs::path&)> apply;
  std::vector<std::string> traced;
  std::vector<std::string> notTraced;
};

const std::vector<Damage>& damages() {
  static const std::vector<Damage> all = {
      {"no_manifest", [](const fs::path& game) { fs::remove(game / "manifest"); },
       {kManifestWarning, kNoDialog, kNoTheme, noImage("img/tamb_logo.png"), noImage("img/atack_tileset.png")},
       {}},
      {"empty_manifest", [](const fs::path& game) { writeAll(game / "manifest", ""); },
       {kNoDialog, kNoTheme, noImage("img/tamb_logo.png")},
       {kManifestWarning}},
      {"manifest_that_does_not_parse",
       [](const fs::path& game) {
         // Cut in the middle of a string: a length that runs past the end.
         const std::string text = readAll(game / "manifest");
         writeAll(game / "manifest", text.substr(0, text.find("img/begin.png") + 4));
       },
       {kManifestWarning, kNoDialog, kNoTheme, noImage("img/tamb_logo.png")},
       {}},
      {"third_record_none",
       [](const fs::path& game) {
         // Each record ends with its type's ":0g"; "n" goes in after the second one.
         std::string text = readAll(game / "manifest");
         const auto first = text.find(":0gc");
         const auto second = text.find(":0gc", first + 1);
         ASSERT_NE(second, std::string::npos);
         text.insert(second + 3, "n");
         writeAll(game / "manifest", text);
       },
       {kManifestWarning, kNoDialog, kNoTheme, noImage("img/pendrix_logo_2.png")},
       {noImage("img/tamb_logo.png"), noImage("img/pendrix_logo_1.png")}},
      {"pictures_missing",
       [](const fs::path& game) {
         for (const auto& file : filesEndingIn(game, ".png")) fs::remove(file);
       },
       {},
       {kManifestWarning, kNoDialog, kNoTheme}},
      {"font_missing", [](const fs::path& game) { fs::remove(game / "img/font.ttf"); },
       {},
       {kManifestWarning, kNoDialog, kNoTheme}},
      {"sounds_missing",
       [](const fs::path& game) {
         for (const auto& file : filesEndingIn(game, ".wav")) fs::remove(file);
       },
       {kNoDialog, kNoTheme},
       {kManifestWarning}},
      {"pictures_truncated",
       [](const fs::path& game) {
         for (const auto& file : filesEndingIn(game, ".png")) {
           const std::string bytes = readAll(file);
           writeAll(file, bytes.substr(0, bytes.size() / 2));
         }
       },
       {},
       {kManifestWarning, kNoDialog, kNoTheme}},
      {"font_of_random_bytes",
       [](const fs::path& game) {
         std::mt19937 rng(11);
         std::string noise(4096, '\0');
         for (char& c : noise) c = char(rng());
         writeAll(game / "img/font.ttf", noise);
       },
       {},
       {kManifestWarning, kNoDialog, kNoTheme}},
      {"sounds_claiming_more_data_than_they_hold",
       [](const fs::path& game) {
         // The data chunk claims 4 GB and the file ends 1000 bytes into it: what is there still plays.
         for (const auto& file : filesEndingIn(game, ".wav")) {
           std::string bytes = readAll(file);
           const auto data = bytes.find("data");
           ASSERT_NE(data, std::string::npos);
           setLe32(bytes, data + 4, 0xFFFFFFF0u);
           writeAll(file, bytes.substr(0, data + 8 + 1000));
         }
       },
       {},
       {kManifestWarning, kNoDialog, kNoTheme}},
      {"sounds_with_a_format_no_decoder_knows",
       [](const fs::path& game) {
         for (const auto& file : filesEndingIn(game, ".wav")) {
           std::string bytes = readAll(file);
           const auto format = bytes.find("fmt ");
           ASSERT_NE(format, std::string::npos);
           bytes[format + 8] = '\x34';
           bytes[format + 9] = '\x12';
           writeAll(file, bytes);
         }
       },
       {kNoDialog, kNoTheme},
       {kManifestWarning}},
      {"pictures_of_the_wrong_size",
       [](const fs::path& game) {
         for (const auto& file : filesEndingIn(game, ".png")) writeTinyPng(file);
       },
       {},
       {kManifestWarning, kNoDialog, kNoTheme}},
      // Files of a few megabytes that would decode to gigabytes are refused like damaged ones.
      {"theme_of_13_million_bytes_at_1_khz",
       [](const fs::path& game) {
         writeAll(game / "sound/theme.wav", testkit::silentWavBytes({1000, 1, 8}, 13'000'000));
       },
       {kNoTheme},
       {kManifestWarning, kNoDialog}},
      {"theme_of_5_mb_at_1_khz",
       [](const fs::path& game) {
         writeAll(game / "sound/theme.wav", testkit::silentWavBytes({1000, 1, 8}, 5'000'000));
       },
       {kNoTheme},
       {kManifestWarning, kNoDialog}},
      {"logo_of_23000_by_23000_pixels",
       [](const fs::path& game) {
         writeAll(game / "img/tamb_logo.png", testkit::blackPngBytes(23000, 23000));
       },
       {},
       {kManifestWarning, kNoDialog, kNoTheme}},
  };
  return all;
}

class BadFolder : public ::testing::TestWithParam<std::size_t> {};

TEST_P(BadFolder, TracesWhatWentWrongAndPlaysEveryRoom) {
  const Damage& damage = damages()[GetParam()];
  testkit::TempFolder copy;
  const fs::path game = copy.root() / "game";
  fs::create_directories(game);
  for (const auto& entry : fs::directory_iterator(KORVEL_GAME_DIR)) {
    if (entry.path().filename() == "korvel") continue;
    fs::copy(entry.path(), game / entry.path().filename(), fs::copy_options::recursive);
  }
  damage.apply(game);
  if (HasFatalFailure()) return;

  testkit::Harness h;
  h.bootGame(game.string());
  ASSERT_NE(Main::roomManager(), nullptr);
  testkit::RandomPlayer player(h, 1234, 400);
  for (int i = 0; i < 10000; ++i) player.frame();

  EXPECT_TRUE(h.input().errors().empty()) << h.input().errors().front();
  EXPECT_EQ(h.input().presentedFrames(), 10000);
  EXPECT_GE(player.roomChanges, 23);
  const auto messages = h.traceMessages();
  const auto count = [&messages](const std::string& line) { return std::count(messages.begin(), messages.end(), line); };
  for (const std::string& line : damage.traced) EXPECT_GE(count(line), 1) << line;
  for (const std::string& line : damage.notTraced) EXPECT_EQ(count(line), 0) << line;
  // The registry is built once: its warning, when there is one, is written once.
  EXPECT_LE(count(kManifestWarning), 1);
  // What the run said, for the log: the facade's refusals summed up, every other line as it is.
  std::vector<std::string> distinct(messages.begin(), messages.end());
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  const auto refusals = std::count_if(messages.begin(), messages.end(),
                                      [](const std::string& line) { return line.starts_with("There is no "); });
  std::printf("%s: %td refusals by the facade;", damage.name, refusals);
  for (const auto& line : distinct)
    if (!line.starts_with("There is no ")) std::printf(" \"%s\" x%td;", line.c_str(), count(line));
  std::printf("\n");
}

INSTANTIATE_TEST_SUITE_P(Damages, BadFolder, ::testing::Range<std::size_t>(0, damages().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return std::string(damages()[info.param].name);
                         });

}  // namespace
