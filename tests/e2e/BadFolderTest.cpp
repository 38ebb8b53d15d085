// The real game started from a damaged copy of its folder: it says what went wrong and plays on.
#include <cairo.h>
#include <gtest/gtest.h>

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
#include "support/FontFiles.hpp"
#include "support/Harness.hpp"
#include "support/PipeGuard.hpp"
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
std::string noImage(const std::string& id) {
  return "There is no IMAGE asset with the identifier \"" + id + "\"";
}
// The registry's line for a file its manifest lists that gives nothing, written once per file.
const std::string kFileLinePrefix = "Could not load asset file \"";
std::string fileFailed(const std::string& shownPath, const std::string& why) {
  return kFileLinePrefix + shownPath + "\": " + why;
}
const std::string kMissing = "no such file";
const std::string kSpecial = "not a regular file";
const std::string kCorrupt = "corrupt, truncated or too large";
const std::string kNul = "its path holds a NUL byte";
const std::string kTooLong = "longer than the 300 seconds a sound may last";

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

// A long-form string of the manifest's serialisation.
std::string y(const std::string& text) { return "y" + std::to_string(text.size()) + ":" + text; }

// A picture record with every string spelt out, so that it needs no index into the string table.
std::string pictureRecord(const std::string& id, const std::string& path) {
  return "c" + y("kit.AssetData") + y("id") + y(id) + y("path") + y(path) + y("type") + "w" +
         y("kit.AssetType") + y("IMAGE") + ":0g";
}

// Adds records at the end of the manifest's list, where they win over earlier ones with their identifiers.
void appendRecords(const fs::path& game, const std::string& records) {
  std::string text = readAll(game / "manifest");
  ASSERT_EQ(text.back(), 'h');
  text.insert(text.size() - 1, records);
  writeAll(game / "manifest", text);
}

// How many strings the built manifest enters into its string table (it is plain ASCII).
std::size_t tableSize(const std::string& text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] != 'y') {
      ++at;
      continue;
    }
    const std::size_t colon = text.find(':', at);
    at = colon + 1 + std::stoul(text.substr(at + 1, colon - at - 1));
    ++count;
  }
  return count;
}

struct Damage {
  const char* name;
  std::function<void(const fs::path&)> apply;
  std::vector<std::string> traced;
  std::vector<std::string> notTraced;
  // Files of the folder replaced by named pipes while the game runs.
  std::vector<std::string> pipes = {};
};

const std::vector<Damage>& damages() {
  static const std::vector<Damage> all = {
      {"no_manifest",
       [](const fs::path& game) { fs::remove(game / "manifest"); },
       {kManifestWarning, kNoDialog, kNoTheme, noImage("img/tamb_logo.png"),
        noImage("img/atack_tileset.png")},
       {}},
      {"empty_manifest",
       [](const fs::path& game) { writeAll(game / "manifest", ""); },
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
      {"font_missing",
       [](const fs::path& game) { fs::remove(game / "img/font.ttf"); },
       {fileFailed("img/font.ttf", kMissing)},
       {kManifestWarning, kNoDialog, kNoTheme}},
      // 760 KB on disk, the rest a hole: FreeType read the gigabyte whole and the font loaded.
      {"font_whose_kerning_table_claims_a_gigabyte",
       [](const fs::path& game) {
         const std::string font = (game / "img/font.ttf").string();
         testkit::FontFile(font).claim("kern", 1u << 30).write(font);
       },
       {fileFailed("img/font.ttf", "needs more memory than the 4 MB a font may take")},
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
      {"picture_is_a_pipe",
       [](const fs::path&) {},
       {fileFailed("img/tamb_logo.png", kSpecial)},
       {kManifestWarning, kNoDialog, kNoTheme},
       {"img/tamb_logo.png"}},
      {"font_is_a_pipe",
       [](const fs::path&) {},
       {fileFailed("img/font.ttf", kSpecial)},
       {kManifestWarning, kNoDialog, kNoTheme},
       {"img/font.ttf"}},
      {"manifest_is_a_pipe",
       [](const fs::path&) {},
       {kManifestWarning, kNoDialog, kNoTheme, noImage("img/tamb_logo.png")},
       {},
       {"manifest"}},
      {"manifest_is_a_link_to_an_endless_device",
       [](const fs::path& game) {
         fs::remove(game / "manifest");
         fs::create_symlink("/dev/zero", game / "manifest");
       },
       {kManifestWarning, kNoDialog, kNoTheme, noImage("img/tamb_logo.png")},
       {}},
      {"manifest_reusing_a_long_string_by_reference",
       [](const fs::path& game) {
         // 2000 records whose identifier and path are one string of 128 KiB, spelt out once: held once,
         // it costs 128 KiB; copied for each reference, half a gigabyte. Strings 0, 1, 3, 4 and 5 of the
         // built manifest are the record's type name, "id", "path", "type" and "kit.AssetType"; 6 is
         // "IMAGE".
         const std::string text = readAll(game / "manifest");
         const std::string big = "R" + std::to_string(tableSize(text));
         std::string records = "cR0R1" + y(std::string(1 << 17, 'x')) + "R3" + big + "R4wR5R6:0g";
         for (int i = 1; i < 2000; ++i) records += "cR0R1" + big + "R3" + big + "R4wR5R6:0g";
         appendRecords(game, records);
       },
       {},
       {kManifestWarning, kNoDialog, kNoTheme}},
      // 2.6 MB of records of 13 bytes, each with an identifier of its own: taken without a word, they held
      // 45 MB beside the budget for pictures and sounds.
      {"manifest_of_204000_more_records",
       [](const fs::path& game) {
         const std::string digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
         std::string records;
         for (std::size_t i = 0; i < 204'000; ++i) {
           std::string id;
           for (std::size_t n = i, k = 0; k < 4; ++k, n /= digits.size()) id += digits[n % digits.size()];
           records += "cR0R1y4:" + id + "g";
         }
         appendRecords(game, records);
       },
       {kManifestWarning, kNoDialog, kNoTheme, noImage("img/tamb_logo.png")},
       {}},
      {"paths_with_a_nul",
       [](const fs::path& game) {
         appendRecords(game, pictureRecord("img/tamb_logo.png", "img/tamb_logo.png%00.evil") +
                                 pictureRecord("img/pendrix_logo_1.png",
                                               std::string("img/pendrix_logo_1.png\0.evil", 28)));
       },
       {fileFailed("img/tamb_logo.png\\x00.evil", kNul),
        fileFailed("img/pendrix_logo_1.png\\x00.evil", kNul)},
       {kManifestWarning, kNoDialog, kNoTheme}},
      {"begin_picture_cut_in_half",
       [](const fs::path& game) {
         const std::string bytes = readAll(game / "img/begin.png");
         writeAll(game / "img/begin.png", bytes.substr(0, bytes.size() / 2));
       },
       {fileFailed("img/begin.png", kCorrupt)},
       {kManifestWarning, kNoDialog, kNoTheme}},
      {"tile_picture_missing",
       [](const fs::path& game) { fs::remove(game / "img/atack_tileset.png"); },
       {fileFailed("img/atack_tileset.png", kMissing)},
       {kManifestWarning, kNoDialog, kNoTheme}},
      // Files of a few megabytes that would decode to gigabytes are refused like damaged ones.
      {"theme_of_13_million_bytes_at_1_khz",
       [](const fs::path& game) {
         writeAll(game / "sound/theme.wav", testkit::silentWavBytes({1000, 1, 8}, 13'000'000));
       },
       {kNoTheme, fileFailed("sound/theme.wav", kTooLong)},
       {kManifestWarning, kNoDialog}},
      {"theme_of_5_mb_at_1_khz",
       [](const fs::path& game) {
         writeAll(game / "sound/theme.wav", testkit::silentWavBytes({1000, 1, 8}, 5'000'000));
       },
       {kNoTheme, fileFailed("sound/theme.wav", kTooLong)},
       {kManifestWarning, kNoDialog}},
      // Nothing but empty chunks after "RIFF....WAVE": the walk gives up at SDL's limit of 10,000 chunks
      // instead of stepping through every 8 bytes on the frame loop's thread.
      {"theme_of_a_million_empty_chunks",
       [](const fs::path& game) {
         writeAll(game / "sound/theme.wav", "RIFF\xff\xff\xff\xffWAVE" + std::string(8'000'000, '\0'));
       },
       {kNoTheme, fileFailed("sound/theme.wav", kCorrupt)},
       {kManifestWarning, kNoDialog}},
      {"theme_of_2_gb_of_empty_chunks_sparse_on_disk",
       [](const fs::path& game) {
         writeAll(game / "sound/theme.wav", "RIFF\xff\xff\xff\xffWAVE");
         fs::resize_file(game / "sound/theme.wav", (2ull << 30) + 12);
       },
       {kNoTheme, fileFailed("sound/theme.wav", kCorrupt)},
       {kManifestWarning, kNoDialog}},
      {"logo_of_23000_by_23000_pixels",
       [](const fs::path& game) {
         writeAll(game / "img/tamb_logo.png", testkit::blackPngBytes(23000, 23000));
       },
       {fileFailed("img/tamb_logo.png", kCorrupt)},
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
  std::vector<std::string> pipePaths;
  for (const std::string& name : damage.pipes) pipePaths.push_back((game / name).string());
  const testkit::PipeGuard pipes(pipePaths);

  testkit::Harness h;
  h.bootGame(game.string());
  ASSERT_NE(Main::roomManager(), nullptr);
  testkit::RandomPlayer player(h, 1234, 400);
  for (int i = 0; i < 10000; ++i) player.frame();

  EXPECT_TRUE(h.input().errors().empty()) << h.input().errors().front();
  EXPECT_EQ(h.input().presentedFrames(), 10000);
  EXPECT_GE(player.roomChanges, 23);
  const auto messages = h.traceMessages();
  const auto count = [&messages](const std::string& line) {
    return std::count(messages.begin(), messages.end(), line);
  };
  for (const std::string& line : damage.traced) EXPECT_GE(count(line), 1) << line;
  for (const std::string& line : damage.notTraced) EXPECT_EQ(count(line), 0) << line;
  // The registry is built once: its warning, when there is one, is written once.
  EXPECT_LE(count(kManifestWarning), 1);
  // However often the game asks for a file that gives nothing, the file is named once.
  for (const std::string& line : messages) {
    if (line.starts_with(kFileLinePrefix)) {
      EXPECT_EQ(count(line), 1) << line;
    }
  }
  EXPECT_FALSE(pipes.hadToRelease()) << "the game waited for someone to write a pipe";
  // What the run said, for the log: the facade's refusals summed up, every other line as it is.
  std::vector<std::string> distinct(messages.begin(), messages.end());
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  const auto refusals = std::count_if(messages.begin(), messages.end(), [](const std::string& line) {
    return line.starts_with("There is no ");
  });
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
