// The asset registry: the manifest's grammar, its failure rules, the exists rules and the loaders behind it.
#include <cairo.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <system_error>

#include "DefaultAssetLibrary.hpp"
#include "kit/Assets.hpp"
#include "kit/backend/Audio.hpp"
#include "kit/display/BitmapData.hpp"
#include "kit/media/Sound.hpp"
#include "kit/text/Font.hpp"
#include "kit/utils/ByteArray.hpp"
#include "kit/utils/RegularFile.hpp"
#include "support/FontFiles.hpp"
#include "support/Harness.hpp"
#include "support/PipeGuard.hpp"
#include "support/PngFiles.hpp"
#include "support/ProcessLimits.hpp"
#include "support/SoundFiles.hpp"
#include "support/TempFolder.hpp"

namespace fs = std::filesystem;

namespace {

using kit::AssetType;
using Registered = std::map<std::string, std::pair<std::optional<std::string>, std::optional<AssetType>>>;

constexpr const char* kWarning = "Warning: Could not load asset manifest";
// How the line after the warning, which says why, begins.
constexpr const char* kWhy = "Manifest: ";

// A message as a whole trace line of the registry: "DefaultAssetLibrary.cpp:<line>: " and the message;
// `whole` false takes `message` as the line's beginning only.
bool isRegistryLine(const std::string& line, const std::string& message, bool whole = true) {
  const std::string file = "DefaultAssetLibrary.cpp:";
  if (line.rfind(file, 0) != 0) return false;
  const std::size_t colon = line.find(": ", file.size());
  if (colon == std::string::npos || colon == file.size()) return false;
  if (line.substr(file.size(), colon - file.size()).find_first_not_of("0123456789") != std::string::npos)
    return false;
  const std::string rest = line.substr(colon + 2);
  return whole ? rest == message : rest.rfind(message, 0) == 0;
}

bool isWarningLine(const std::string& line) { return isRegistryLine(line, kWarning); }
bool isReasonLine(const std::string& line) { return isRegistryLine(line, kWhy, false); }

// The line that names a listed file which gave nothing, and why.
std::string failedLoad(const std::string& shownPath, const std::string& why) {
  return "Could not load asset file \"" + shownPath + "\": " + why;
}

// A long-form string as it stands in a manifest.
std::string y(std::string_view text) { return "y" + std::to_string(text.size()) + ":" + std::string(text); }

// A record in the long form, every string spelt out (the string table is then never used).
std::string record(std::string_view id, std::string_view path, std::string_view type) {
  return "c" + y("kit.AssetData") + y("id") + y(id) + y("path") + y(path) + y("type") + "w" +
         y("kit.AssetType") + y(type) + ":0g";
}

// The same with the type given by its index.
std::string recordByIndex(std::string_view id, std::string_view path, int index) {
  return "c" + y("kit.AssetData") + y("id") + y(id) + y("path") + y(path) + y("type") + "j" +
         y("kit.AssetType") + ":" + std::to_string(index) + ":0g";
}

// A temporary working directory, as the program has beside its executable.
class Registry : public ::testing::Test {
 protected:
  Registry() : original_(fs::current_path()) { fs::current_path(folder.root()); }
  ~Registry() override { fs::current_path(original_); }

  // Reads `text` as the manifest into a fresh registry and answers what it registered.
  Registered read(const std::string& text) {
    testkit::resetFramework();
    folder.write("manifest", text);
    library = std::make_unique<DefaultAssetLibrary>();
    return registered();
  }

  static Registered registered() {
    Registered out;
    for (const auto& [id, file] : DefaultAssetLibrary::path) {
      if (file) out[id].first = *file;
    }
    for (const auto& [id, kind] : DefaultAssetLibrary::type) out[id].second = kind;
    EXPECT_EQ(DefaultAssetLibrary::path.size(), DefaultAssetLibrary::type.size());
    EXPECT_TRUE(DefaultAssetLibrary::className.empty());
    return out;
  }

  // Warnings written so far; each must come with the line that says why, and nothing else may be written.
  int warnings() const {
    int count = 0;
    const auto& lines = harness.traces();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_TRUE(isWarningLine(lines[i])) << lines[i];
      ++count;
      if (i + 1 < lines.size() && isReasonLine(lines[i + 1]))
        ++i;
      else
        ADD_FAILURE() << "no reason follows the warning " << count;
    }
    return count;
  }
  // The reason given with the latest warning, without the trace line's prefix.
  std::string lastReason() const {
    const auto& lines = harness.traces();
    if (lines.empty() || !isReasonLine(lines.back())) return "";
    return lines.back().substr(lines.back().find(kWhy));
  }

  testkit::Harness harness;
  testkit::TempFolder folder;
  std::unique_ptr<DefaultAssetLibrary> library;

 private:
  fs::path original_;
};

struct Parse {
  const char* what;
  std::string manifest;
  Registered expected;
};

TEST_F(Registry, ReadsTheManifestGrammar) {
  const std::string a = record("img/a.png", "img/a.png", "IMAGE");
  const std::vector<Parse> cases = {
      {"the font alone, its path a reference to its identifier",
       "acy13:kit.AssetDatay2:idy12:img/font.ttfy4:pathR2y4:typewy13:kit.AssetTypey4:FONT:0gh",
       {{"img/font.ttf", {"img/font.ttf", AssetType::FONT}}}},
      {"a second record made of references to the first's strings",
       "acy13:kit.AssetDatay2:idy5:a.pngy4:pathR2y4:typewy13:kit.AssetTypey5:IMAGE:0g"
       "cR0R1y6:dialogR3y9:click.wavR4wR5y5:SOUND:0gh",
       {{"a.png", {"a.png", AssetType::IMAGE}}, {"dialog", {"click.wav", AssetType::SOUND}}}},
      {"references to a field name, a value name and an enumeration name as field values",
       "acy13:kit.AssetDatay2:idy5:a.pngy4:pathR2y4:typewy13:kit.AssetTypey5:IMAGE:0g"
       "cR0R1R6R3R5R4wR5R6:0gcR0R1R1R3R0R4jR5:7:0gh",
       {{"a.png", {"a.png", AssetType::IMAGE}},
        {"IMAGE", {"kit.AssetType", AssetType::IMAGE}},
        {"id", {"kit.AssetData", AssetType::TEXT}}}},
      {"percent escapes and plus signs",
       "a" + record("img%2Fa+b.png", "one%2btwo%2B%41", "IMAGE") + "h",
       {{"img/a b.png", {"one+two+A", AssetType::IMAGE}}}},
      {"a percent sign that escapes nothing stands for itself",
       "a" + record("100%", "50%zz%4", "BINARY") + "h",
       {{"100%", {"50%zz%4", AssetType::BINARY}}}},
      {"a length counts characters, not bytes",
       "acy13:kit.AssetDatay2:idy1:xy4:pathy4:caf\xC3\xA9"
       "y4:typewy13:kit.AssetTypey4:TEXT:0gh",
       {{"x", {"caf\xC3\xA9", AssetType::TEXT}}}},
      {"the later of two records with one identifier wins",
       "a" + a + record("img/a.png", "img/b.png", "FONT") + "h",
       {{"img/a.png", {"img/b.png", AssetType::FONT}}}},
      {"fields in any order, a field given twice keeps its later value",
       "acy13:kit.AssetDatay4:typewy13:kit.AssetTypey5:MUSIC:0y4:pathy1:py2:idy1:iR4y1:qgh",
       {{"i", {"q", AssetType::MUSIC}}}},
      {"a record without a type, one without a path, one without an identifier",
       "acy13:kit.AssetDatay2:idy1:ay4:pathy1:Pg"
       "cR0R1y1:bR3ny4:typejy13:kit.AssetType:3:0g"
       "cR0R3y1:Qg" +
           a + "h",
       {{"a", {"P", std::nullopt}},
        {"b", {std::nullopt, AssetType::MOVIE_CLIP}},
        {"img/a.png", {"img/a.png", AssetType::IMAGE}}}},
      {"every value name, by name and by index",
       "a" + record("0", "p", "BINARY") + record("1", "p", "FONT") + record("2", "p", "IMAGE") +
           record("3", "p", "MOVIE_CLIP") + record("4", "p", "MUSIC") + record("5", "p", "SOUND") +
           record("6", "p", "TEMPLATE") + record("7", "p", "TEXT") + recordByIndex("j-0", "p", 0) +
           recordByIndex("j-7", "p", 7) + "h",
       {{"0", {"p", AssetType::BINARY}},
        {"1", {"p", AssetType::FONT}},
        {"2", {"p", AssetType::IMAGE}},
        {"3", {"p", AssetType::MOVIE_CLIP}},
        {"4", {"p", AssetType::MUSIC}},
        {"5", {"p", AssetType::SOUND}},
        {"6", {"p", AssetType::TEMPLATE}},
        {"7", {"p", AssetType::TEXT}},
        {"j-0", {"p", AssetType::BINARY}},
        {"j-7", {"p", AssetType::TEXT}}}},
      {"text after the list's end is ignored",
       "a" + a + "h and then anything: x%%y99999:R77",
       {{"img/a.png", {"img/a.png", AssetType::IMAGE}}}},
      {"an empty list and an empty run", "au0h", {}},
  };
  for (const Parse& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(read(c.manifest), c.expected);
    EXPECT_EQ(warnings(), 0);
  }
}

struct Failure {
  const char* what;
  std::string manifest;
  Registered expected;  // what stays registered
  std::string why;      // how the reason line begins, after "Manifest: "
};

TEST_F(Registry, AManifestThatCannotBeUsedWritesTheWarningOnce) {
  const std::string a = record("img/a.png", "img/a.png", "IMAGE");
  const Registered justA = {{"img/a.png", {"img/a.png", AssetType::IMAGE}}};
  const std::vector<Failure> cases = {
      // Nothing registered: the whole text is parsed first.
      {"a marker outside the grammar",
       "a" + a + "xh",
       {},
       "does not parse at offset " + std::to_string(1 + a.size()) + ": a marker outside the grammar"},
      {"a string longer than the rest of the text",
       "a" + a + "cy13:kit.AssetDatay2:idy40:short",
       {},
       "does not parse at offset " + std::to_string(1 + a.size() + 23) + ": a string runs past the end"},
      {"a negative string length",
       "a" + a + "cy-1:h",
       {},
       "does not parse at offset " + std::to_string(2 + a.size()) + ": a negative string length"},
      {"a reference outside the string table",
       "a" + a + "cR99g",
       {},
       "does not parse at offset " + std::to_string(2 + a.size()) + ": a reference outside the string table"},
      {"a record of another type",
       "a" + a + "cy3:Foog" + "h",
       {},
       "does not parse at offset " + std::to_string(2 + a.size()) + ": a record other than an asset record"},
      {"an enumeration other than the asset types",
       "a" + a + "cR0R1y1:iR5wy8:Other.TyR7:0gh",
       {},
       "does not parse at offset " + std::to_string(a.size() + 13) +
           ": an enumeration other than the asset types"},
      {"a value name outside the asset types",
       "a" + a + "cR0R1y1:iR5wR6y4:NOPE:0gh",
       {},
       "does not parse at offset " + std::to_string(a.size() + 15) + ": no such asset type"},
      {"an index outside the asset types",
       "a" + a + "cR0R1y1:iR5jR6:8:0gh",
       {},
       "does not parse at offset " + std::to_string(a.size() + 15) + ": no such asset type"},
      {"a negative index",
       "a" + a + "cR0R1y1:iR5jR6:-1:0gh",
       {},
       "does not parse at offset " + std::to_string(a.size() + 15) + ": no such asset type"},
      {"an asset type with arguments",
       "a" + a + "cR0R1y1:iR5wR6R7:1gh",
       {},
       "does not parse at offset " + std::to_string(a.size() + 17) + ": asset types carry no arguments"},
      {"a field an asset record does not have",
       "a" + a + "cR0y4:namey1:igh",
       {},
       "does not parse at offset " + std::to_string(a.size() + 4) +
           ": a field an asset record does not have"},
      {"a type given as a string",
       "a" + a + "cR0R5y5:IMAGEgh",
       {},
       "does not parse at offset " + std::to_string(a.size() + 6) + ": an asset type was expected"},
      {"an identifier given as an asset type",
       "a" + a + "cR0R1wR6R7:0gh",
       {},
       "does not parse at offset " + std::to_string(a.size() + 6) + ": a string was expected"},
      {"a list without its end",
       "a" + a,
       {},
       "does not parse at offset " + std::to_string(1 + a.size()) + ": the text ends too early"},
      {"a record without its end",
       "a" + a + "cR0R1y1:ih",
       {},
       "does not parse at offset " + std::to_string(a.size() + 10) + ": a string was expected"},
      {"a top value that is no list", "n", {}, "does not parse at offset 0: the manifest is not a list"},
      {"a top string", y("img/a.png"), {}, "does not parse at offset 0: the manifest is not a list"},
      {"a run outside any list", "u3", {}, "does not parse at offset 0: the manifest is not a list"},
      {"lists nested deeper than any manifest needs",
       std::string(100'000, 'a'),
       {},
       "does not parse at offset 64: lists nest more than 64 deep"},
      // Registration stops at the first entry that is not an asset record.
      {"no value after a record", "a" + a + "n" + record("b", "b", "FONT") + "h", justA,
       "the entry at offset " + std::to_string(1 + a.size()) + " is no asset record"},
      {"a run after a record", "a" + a + "u2" + record("b", "b", "FONT") + "h", justA,
       "the entry at offset " + std::to_string(1 + a.size()) + " is no asset record"},
      {"a run too long to hold", "a" + a + "u999999999999999999999999h", justA,
       "the entry at offset " + std::to_string(1 + a.size()) + " is no asset record"},
      {"a string after a record", "a" + a + y("b") + "h", justA,
       "the entry at offset " + std::to_string(1 + a.size()) + " is no asset record"},
      {"a list after a record", "a" + a + "ah" + "h", justA,
       "the entry at offset " + std::to_string(1 + a.size()) + " is no asset record"},
      {"no value first", "an" + a + "h", {}, "the entry at offset 1 is no asset record"},
  };
  for (const Failure& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = harness.traces().size();
    EXPECT_EQ(read(c.manifest), c.expected);
    ASSERT_EQ(harness.traces().size(), before + 2);
    EXPECT_TRUE(isWarningLine(harness.traces()[before])) << harness.traces()[before];
    EXPECT_EQ(lastReason().substr(0, std::string(kWhy).size() + c.why.size()), kWhy + c.why);
  }
}

TEST_F(Registry, AMissingManifestWarnsAnEmptyOneDoesNot) {
  testkit::resetFramework();
  { DefaultAssetLibrary missing; }
  EXPECT_EQ(warnings(), 1);
  EXPECT_EQ(lastReason(), "Manifest: no such file");
  EXPECT_TRUE(registered().empty());

  EXPECT_TRUE(read("").empty());
  EXPECT_EQ(warnings(), 1) << "a zero-byte manifest is silent";

  fs::create_directory(folder.root() / "folder");
  fs::current_path(folder.root() / "folder");
  fs::create_directory("manifest");
  testkit::resetFramework();
  { DefaultAssetLibrary unreadable; }
  EXPECT_EQ(warnings(), 2) << "a manifest that cannot be read";
  EXPECT_EQ(lastReason(), "Manifest: not a regular file");

  // A link to itself cannot be opened, whoever runs the test.
  fs::remove("manifest");
  fs::create_symlink("manifest", "manifest");
  testkit::resetFramework();
  { DefaultAssetLibrary looping; }
  EXPECT_EQ(warnings(), 3);
  EXPECT_EQ(lastReason(), "Manifest: cannot be opened (" + std::generic_category().message(ELOOP) + ")");
}

TEST_F(Registry, ExistsServesEachTypeAsItselfAsBinaryAndSoundAndMusicForEachOther) {
  using T = AssetType;
  // Registered type -> the requested types it is served as (nullopt: no type asked).
  const std::vector<std::pair<std::optional<T>, std::vector<std::optional<T>>>> served = {
      {T::BINARY, {T::BINARY, std::nullopt}},
      {T::FONT, {T::FONT, T::BINARY, std::nullopt}},
      {T::IMAGE, {T::IMAGE, T::BINARY, std::nullopt}},
      {T::MOVIE_CLIP, {T::MOVIE_CLIP, T::BINARY, std::nullopt}},
      {T::MUSIC, {T::MUSIC, T::SOUND, T::BINARY, std::nullopt}},
      {T::SOUND, {T::SOUND, T::MUSIC, T::BINARY, std::nullopt}},
      {T::TEMPLATE, {T::TEMPLATE, T::BINARY, std::nullopt}},
      {T::TEXT, {T::TEXT, T::BINARY, std::nullopt}},
      {std::nullopt, {}},  // a record without a type exists as nothing
  };
  std::string manifest = "a";
  for (const auto& [kind, _] : served) {
    const std::string name = kind ? std::string(kit::assetTypeName(*kind)) : "untyped";
    manifest += kind ? record(name, "p", name) : "c" + y("kit.AssetData") + y("id") + y(name) + "g";
  }
  read(manifest + "h");

  std::vector<std::optional<T>> everyRequest = {std::nullopt};
  for (int i = 0; i < 8; ++i) everyRequest.push_back(T(i));
  for (const auto& [kind, accepted] : served) {
    const std::string name = kind ? std::string(kit::assetTypeName(*kind)) : "untyped";
    for (const auto& request : everyRequest) {
      const bool expected = std::find(accepted.begin(), accepted.end(), request) != accepted.end();
      EXPECT_EQ(library->exists(name, request), expected)
          << name << " asked as " << (request ? kit::assetTypeName(*request) : "none");
    }
  }
  for (const auto& request : everyRequest) EXPECT_FALSE(library->exists("unregistered", request));
}

TEST_F(Registry, PathsAndLocality) {
  read("a" + record("a", "img/a.png", "IMAGE") + "cy13:kit.AssetDatay2:idy1:by4:pathng" + "h");
  EXPECT_EQ(library->getPath("a"), "img/a.png");
  EXPECT_EQ(library->getPath("b"), std::nullopt);
  EXPECT_EQ(library->getPath("unregistered"), std::nullopt);
  EXPECT_TRUE(library->isLocal("a", AssetType::IMAGE));
  EXPECT_TRUE(library->isLocal("unregistered", std::nullopt));
}

std::string pngOf(int w, int h) {
  kit::display::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  std::string out;
  cairo_surface_write_to_png_stream(
      surface.get(),
      [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &out);
  return out;
}

std::string fileContent(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(Registry, LoadsEachKindFromItsRegisteredPathAnewEachTime) {
  folder.write("img/a.png", pngOf(3, 2));
  folder.write("img/font.ttf", fileContent("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
  folder.write("notes.txt", "caf\xC3\xA9\n");
  folder.write("img/bad.png", "not a picture");
  folder.write("img/bad.ttf", "not a font");
  read("a" + record("img/a.png", "img/a.png", "IMAGE") + record("img/font.ttf", "img/font.ttf", "FONT") +
       record("notes", "notes.txt", "TEXT") + record("img/bad.png", "img/bad.png", "IMAGE") +
       record("img/bad.ttf", "img/bad.ttf", "FONT") + record("gone", "gone.txt", "TEXT") + "h");

  const auto bitmap = library->getBitmapData("img/a.png");
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->width(), 3);
  EXPECT_EQ(bitmap->height(), 2);
  EXPECT_NE(library->getBitmapData("img/a.png"), bitmap) << "the registry keeps nothing";

  const auto font = library->getFont("img/font.ttf");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->fontName, "DejaVu Sans");

  const auto bytes = library->getBytes("notes");
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(bytes->length(), 6u);
  EXPECT_EQ(library->getText("notes"), "caf\xC3\xA9\n");

  EXPECT_EQ(library->getBitmapData("img/bad.png"), nullptr);
  EXPECT_EQ(library->getFont("img/bad.ttf"), nullptr);
  EXPECT_EQ(library->getBytes("gone"), nullptr);
  EXPECT_EQ(library->getText("gone"), std::nullopt);
  EXPECT_EQ(harness.traceMessages(), (std::vector<std::string>{
                                         failedLoad("img/bad.png", "corrupt, truncated or too large"),
                                         failedLoad("img/bad.ttf", "corrupt, truncated or too large"),
                                         failedLoad("gone.txt", "no such file"),
                                     }));
}

TEST_F(Registry, LoadsHandTheirAnswerOverBeforeReturning) {
  folder.write("notes.txt", "words");
  read("a" + record("notes", "notes.txt", "TEXT") + record("gone", "gone.txt", "TEXT") + "h");
  std::vector<std::optional<std::string>> texts;
  library->loadText("notes", [&](std::optional<std::string> text) { texts.push_back(text); });
  library->loadText("gone", [&](std::optional<std::string> text) { texts.push_back(text); });
  EXPECT_EQ(texts, (std::vector<std::optional<std::string>>{"words", std::nullopt}));
  int handed = 0;
  library->loadBytes("notes", [&](const std::shared_ptr<kit::utils::ByteArray>& b) { handed += b ? 1 : 10; });
  library->loadBitmapData("gone",
                          [&](const std::shared_ptr<kit::display::BitmapData>& b) { handed += b ? 10 : 1; });
  EXPECT_EQ(handed, 2);
}

// Through the facade, as the game meets it.
TEST_F(Registry, TheFacadeBuildsTheRegistryAtTheFirstRequestOnly) {
  folder.write("img/a.png", pngOf(1, 1));
  folder.write("manifest", "a" + record("img/a.png", "img/a.png", "IMAGE") + "h");
  kit::Assets::setDefaultLibraryFactory([] { return std::make_shared<DefaultAssetLibrary>(); });
  EXPECT_TRUE(DefaultAssetLibrary::path.empty()) << "nothing is read before the first request";

  const auto first = kit::Assets::getBitmapData("img/a.png");
  ASSERT_NE(first, nullptr);
  fs::remove(folder.root() / "manifest");
  fs::remove(folder.root() / "img/a.png");
  EXPECT_EQ(kit::Assets::getBitmapData("img/a.png"), first) << "cached; the manifest is read once";
  EXPECT_TRUE(kit::Assets::exists("img/a.png", AssetType::IMAGE));
  EXPECT_EQ(kit::Assets::getBitmapData("img/a.png", false), nullptr) << "the file itself is gone";
  EXPECT_EQ(kit::Assets::getFont("img/a.png"), nullptr);
  EXPECT_EQ(harness.traceMessages(),
            (std::vector<std::string>{failedLoad("img/a.png", "no such file"),
                                      "There is no FONT asset with the identifier \"img/a.png\""}));
}

TEST_F(Registry, WithoutAManifestTheWarningComesOnceAndEveryRequestGetsNone) {
  kit::Assets::setDefaultLibraryFactory([] { return std::make_shared<DefaultAssetLibrary>(); });
  EXPECT_EQ(kit::Assets::getSound("dialog"), nullptr);
  EXPECT_EQ(kit::Assets::getFont("img/font.ttf"), nullptr);
  EXPECT_EQ(kit::Assets::getBitmapData("img/logo.png"), nullptr);
  EXPECT_FALSE(kit::Assets::exists("dialog"));
  EXPECT_EQ(harness.traceMessages(), (std::vector<std::string>{
                                         kWarning,
                                         "Manifest: no such file",
                                         "There is no SOUND asset with the identifier \"dialog\"",
                                         "There is no FONT asset with the identifier \"img/font.ttf\"",
                                         "There is no IMAGE asset with the identifier \"img/logo.png\"",
                                     }));
}

TEST_F(Registry, SoundsStreamWhenRegisteredAsMusicAndAFileThatIsNoSoundIsNone) {
  folder.write("click.wav", testkit::wavBytes({.frames = 2205}));
  folder.write("theme.wav", testkit::wavBytes({.frames = 2205}));
  folder.write("bad.wav", "RIFF but nothing after");
  read("a" + record("dialog", "click.wav", "SOUND") + record("soundTheme", "theme.wav", "MUSIC") +
       record("bad", "bad.wav", "SOUND") + record("gone", "gone.wav", "SOUND") + "h");

  const struct {
    const char* what;
    std::shared_ptr<kit::media::Sound> sound;
    bool streaming;
  } cases[] = {
      {"a sound as a sound", library->getSound("dialog"), false},
      {"music as a sound", library->getSound("soundTheme"), true},
      {"a sound as music", library->getMusic("dialog"), true},
      {"music as music", library->getMusic("soundTheme"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.sound, nullptr);
    EXPECT_TRUE(c.sound->loaded());
    EXPECT_EQ(c.sound->streaming(), c.streaming);
  }
  EXPECT_NE(library->getSound("dialog"), cases[0].sound) << "the registry keeps nothing";
  EXPECT_EQ(library->getSound("bad"), nullptr);
  EXPECT_EQ(library->getMusic("bad"), nullptr);
  EXPECT_EQ(library->getSound("gone"), nullptr);
  EXPECT_EQ(harness.traceMessages(), (std::vector<std::string>{
                                         failedLoad("bad.wav", "corrupt, truncated or too large"),
                                         failedLoad("gone.wav", "no such file"),
                                     }));
}

TEST_F(Registry, AManifestThatIsNoRegularFileIsRefusedWithoutWaitingOnIt) {
  {
    testkit::PipeGuard pipe({folder.path("manifest")});
    testkit::resetFramework();
    { DefaultAssetLibrary fromPipe; }
    EXPECT_FALSE(pipe.hadToRelease()) << "the registry waited for someone to write the manifest";
  }
  EXPECT_EQ(warnings(), 1);
  // A device: one that never ends, and one that is empty but still no file.
  for (const char* device : {"/dev/zero", "/dev/null"}) {
    SCOPED_TRACE(device);
    fs::remove(folder.root() / "manifest");
    fs::create_symlink(device, folder.root() / "manifest");
    testkit::resetFramework();
    { DefaultAssetLibrary fromDevice; }
    EXPECT_EQ(lastReason(), "Manifest: not a regular file");
  }
  EXPECT_EQ(warnings(), 3);
  EXPECT_TRUE(registered().empty());
}

// Blanks after the list's end are ignored, so they make up any length without changing what registers.
TEST_F(Registry, AManifestLongerThanTheCeilingIsRefusedAsUnreadable) {
  const std::string list = "a" + record("img/a.png", "img/a.png", "IMAGE") + "h";
  const std::size_t limit = DefaultAssetLibrary::kMaxManifestBytes;
  EXPECT_EQ(read(list + std::string(limit - list.size(), ' ')).size(), 1u);
  EXPECT_EQ(warnings(), 0);
  EXPECT_TRUE(read(list + std::string(limit - list.size() + 1, ' ')).empty());
  EXPECT_EQ(warnings(), 1);
  EXPECT_EQ(lastReason(), "Manifest: longer than " + std::to_string(limit) + " bytes");
}

TEST_F(Registry, AManifestThatWouldOutgrowTheRegistrysMemoryIsRefused) {
  // Thousands of assets fit. The first record spells out strings 0 to 7; each later one adds its
  // identifier as string 8, 9, ... and names it again as its path.
  std::string large = "a" + record("img/0.png", "img/0.png", "IMAGE");
  for (int i = 1; i <= 2'000; ++i)
    large += "cR0R1" + y("img/pictures/picture_" + std::to_string(i) + ".png") + "R3R" +
             std::to_string(7 + i) + "R5wR6R7:0g";
  EXPECT_EQ(read(large + "h").size(), 2'001u);
  EXPECT_EQ(warnings(), 0);

  // Records of a few bytes, each with an identifier of its own: the text is small, the maps it would make
  // are not. 204,000 of 13 bytes, 2.6 MB, were taken without a word and held 45 MB.
  const auto records = [](std::size_t count, int idLength) {
    std::string text = "a" + record("img/a.png", "img/a.png", "IMAGE");
    const std::string digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    for (std::size_t i = 0; i < count; ++i) {
      std::string id;
      for (std::size_t n = i, k = 0; k < std::size_t(idLength); ++k, n /= digits.size())
        id += digits[n % digits.size()];
      text += "cR0R1" + y(id) + "g";
    }
    return text + "h";
  };
  const struct {
    const char* what;
    std::string manifest;
  } floods[] = {
      {"204,000 records", records(204'000, 4)},
      {"records up to the longest manifest", records((DefaultAssetLibrary::kMaxManifestBytes - 200) / 15, 6)},
  };
  int warned = 0;
  for (const auto& c : floods) {
    SCOPED_TRACE(c.what);
    ASSERT_LE(c.manifest.size(), DefaultAssetLibrary::kMaxManifestBytes);
    EXPECT_TRUE(read(c.manifest).empty());
    EXPECT_EQ(warnings(), ++warned);
    EXPECT_EQ(lastReason().rfind("Manifest: would outgrow the registry's memory ceiling at offset ", 0), 0u)
        << lastReason();
  }
}

// Records that reuse one long string by reference hold it once, whatever their number.
TEST_F(Registry, RecordsShareTheStringsTheyReferenceInsteadOfCopyingThem) {
  const std::string big(1 << 17, 'x');
  // The first record spells out strings 0 to 7: "kit.AssetData", "id", "first", "path", the long
  // string, "type", "kit.AssetType" and "IMAGE". The others name the long string by reference, as
  // their path, and half of them as their identifier too.
  std::string manifest = "a" + record("first", big, "IMAGE");
  for (int i = 0; i < 1000; ++i)
    manifest += "cR0R1" + y("id" + std::to_string(i)) + "R3R4R5wR6R7:0g" + "cR0R1R4R3R4R5wR6R7:0g";
  const Registered got = read(manifest + "h");
  EXPECT_EQ(warnings(), 0);
  ASSERT_EQ(got.size(), 1002u);
  const auto& shared = DefaultAssetLibrary::path.at("first");
  ASSERT_TRUE(shared);
  EXPECT_EQ(*shared, big);
  for (const auto& [id, file] : DefaultAssetLibrary::path) EXPECT_EQ(file.get(), shared.get()) << id;
  EXPECT_EQ(got.at(big).second, AssetType::IMAGE);
}

// Through the facade, as the game meets it: every request for a file that gives nothing comes back to
// the registry, but the file is named only the first time.
TEST_F(Registry, AListedFileThatGivesNothingIsNamedOnceWithTheReason) {
  const std::string picture = pngOf(40, 30);
  folder.write("img/half.png", picture.substr(0, picture.size() / 2));
  folder.write("img/bad.ttf", "not a font");
  folder.write("bad.wav", "RIFF but nothing after");
  // A second past the longest sound, 8-bit mono at 1 kHz.
  folder.write("long.wav", testkit::silentWavBytes({1000, 1, 8}, 301'000));
  fs::create_directories(folder.root() / "img/folder.png");
  fs::create_symlink("/dev/zero", folder.root() / "zero.wav");
  testkit::PipeGuard pipes(
      {folder.path("img/pipe.png"), folder.path("img/pipe.ttf"), folder.path("pipe.wav")});
  const std::string missing = "no such file";
  const std::string corrupt = "corrupt, truncated or too large";
  const std::string special = "not a regular file";
  const struct {
    std::string id;
    std::string path;
    AssetType type;
    std::string line;
  } cases[] = {
      {"img/gone.png", "img/gone.png", AssetType::IMAGE, failedLoad("img/gone.png", missing)},
      {"img/half.png", "img/half.png", AssetType::IMAGE, failedLoad("img/half.png", corrupt)},
      {"img/folder.png", "img/folder.png", AssetType::IMAGE, failedLoad("img/folder.png", special)},
      {"img/pipe.png", "img/pipe.png", AssetType::IMAGE, failedLoad("img/pipe.png", special)},
      {"img/gone.ttf", "img/gone.ttf", AssetType::FONT, failedLoad("img/gone.ttf", missing)},
      {"img/bad.ttf", "img/bad.ttf", AssetType::FONT, failedLoad("img/bad.ttf", corrupt)},
      {"img/pipe.ttf", "img/pipe.ttf", AssetType::FONT, failedLoad("img/pipe.ttf", special)},
      {"gone", "gone.wav", AssetType::SOUND, failedLoad("gone.wav", missing)},
      {"bad", "bad.wav", AssetType::SOUND, failedLoad("bad.wav", corrupt)},
      {"long", "long.wav", AssetType::MUSIC,
       failedLoad("long.wav", "longer than the 300 seconds a sound may last")},
      {"zero", "zero.wav", AssetType::MUSIC, failedLoad("zero.wav", special)},
      {"pipe", "pipe.wav", AssetType::SOUND, failedLoad("pipe.wav", special)},
      {"notes", "gone.txt", AssetType::TEXT, failedLoad("gone.txt", missing)},
      // Control characters are shown escaped, so that the line stays one line.
      {"odd", "img/line\nbreak\x7f.png", AssetType::IMAGE,
       failedLoad("img/line\\x0abreak\\x7f.png", missing)},
  };
  std::string manifest = "a";
  for (const auto& c : cases) manifest += record(c.id, c.path, kit::assetTypeName(c.type));
  // A second identifier for a file already named.
  folder.write("manifest", manifest + record("img/again.png", "img/gone.png", "IMAGE") + "h");
  kit::Assets::setDefaultLibraryFactory([] { return std::make_shared<DefaultAssetLibrary>(); });

  for (int round = 0; round < 3; ++round) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.id);
      switch (c.type) {
        case AssetType::IMAGE:
          EXPECT_EQ(kit::Assets::getBitmapData(c.id), nullptr);
          break;
        case AssetType::FONT:
          EXPECT_EQ(kit::Assets::getFont(c.id), nullptr);
          break;
        case AssetType::TEXT:
          EXPECT_EQ(kit::Assets::getText(c.id), std::nullopt);
          break;
        default:
          EXPECT_EQ(kit::Assets::getSound(c.id), nullptr);
      }
    }
    EXPECT_EQ(kit::Assets::getBitmapData("img/again.png"), nullptr);
  }
  std::vector<std::string> expected;
  for (const auto& c : cases) expected.push_back(c.line);
  EXPECT_EQ(harness.traceMessages(), expected);
  EXPECT_FALSE(pipes.hadToRelease()) << "a load waited for someone to write a pipe";
}

// Another program may put a pipe under a listed name between its check and its load, which a second open
// by name would wait on (or read). Each loader reads the file that was checked: the pipe, holding an asset
// of its own and a writer so that no open of it waits, is neither waited on nor read.
TEST_F(Registry, EachLoaderReadsTheFileThatWasCheckedNotWhatIsUnderItsNameSince) {
  folder.write("img/a.png", pngOf(3, 2));
  folder.write("img/font.ttf", fileContent("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
  folder.write("click.wav", testkit::wavBytes({.frames = 2205}));
  folder.write("notes.txt", "words");
  read("a" + record("picture", "img/a.png", "IMAGE") + record("font", "img/font.ttf", "FONT") +
       record("sound", "click.wav", "SOUND") + record("music", "click.wav", "MUSIC") +
       record("notes", "notes.txt", "TEXT") + "h");

  const struct {
    const char* id;
    std::string path;
    // What the pipe holds: an asset of the same kind that differs from the listed one.
    std::string swapped;
    std::function<bool(DefaultAssetLibrary&)> readsTheListedFile;
  } cases[] = {
      {"picture", "img/a.png", pngOf(5, 4),
       [](DefaultAssetLibrary& l) {
         const auto picture = l.getBitmapData("picture");
         return picture && picture->width() == 3 && picture->height() == 2;
       }},
      {"font", "img/font.ttf", "not a font",
       [](DefaultAssetLibrary& l) {
         const auto font = l.getFont("font");
         return font && font->fontName == "DejaVu Sans";
       }},
      {"sound", "click.wav", testkit::wavBytes({.frames = 4410}),
       [](DefaultAssetLibrary& l) {
         const auto sound = l.getSound("sound");
         return sound && sound->length() == 50;
       }},
      {"music", "click.wav", testkit::wavBytes({.frames = 4410}),
       [](DefaultAssetLibrary& l) {
         const auto sound = l.getMusic("music");
         return sound && sound->length() == 50;
       }},
      {"notes", "notes.txt", "other", [](DefaultAssetLibrary& l) { return l.getText("notes") == "words"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const std::string pipe = folder.path("swap.pipe"), listed = folder.path(c.path);
    const std::string original = fileContent(listed);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int writer = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, c.swapped.data(), c.swapped.size()), ssize_t(c.swapped.size()));

    bool swapped = false;
    kit::utils::RegularFile::afterChecks = [&](const std::string& path) {
      if (path != c.path || swapped) return;
      swapped = true;
      fs::rename(pipe, listed);
    };
    EXPECT_TRUE(c.readsTheListedFile(*library));
    kit::utils::RegularFile::afterChecks = nullptr;
    EXPECT_TRUE(swapped);
    int unread = -1;
    EXPECT_EQ(::ioctl(writer, FIONREAD, &unread), 0);
    EXPECT_EQ(unread, int(c.swapped.size())) << "the pipe was read";
    ::close(writer);
    fs::remove(listed);
    folder.write(c.path, original);
  }
  EXPECT_EQ(harness.traces(), std::vector<std::string>{});
}

// The system would read the name only up to the NUL and open another file than the one listed.
TEST_F(Registry, APathHoldingANulByteIsRefusedRatherThanCutShort) {
  folder.write("img/a.png", pngOf(3, 2));
  folder.write("manifest", "a" + record("escaped", "img/a.png%00.evil", "IMAGE") +
                               record("raw", std::string("img/a.png\0.bad", 14), "IMAGE") + "h");
  kit::Assets::setDefaultLibraryFactory([] { return std::make_shared<DefaultAssetLibrary>(); });
  EXPECT_EQ(kit::Assets::getBitmapData("escaped"), nullptr);
  EXPECT_EQ(kit::Assets::getBitmapData("raw"), nullptr);
  EXPECT_EQ(harness.traceMessages(),
            (std::vector<std::string>{failedLoad("img/a.png\\x00.evil", "its path holds a NUL byte"),
                                      failedLoad("img/a.png\\x00.bad", "its path holds a NUL byte")}));
}

// The game folder the build writes: every identifier of its manifest gives an asset of its type.
TEST_F(Registry, EveryAssetOfTheBuiltGameFolderLoads) {
  fs::current_path(KORVEL_GAME_DIR);
  kit::Assets::setDefaultLibraryFactory([] { return std::make_shared<DefaultAssetLibrary>(); });
  EXPECT_FALSE(kit::Assets::exists("no such asset"));
  ASSERT_FALSE(DefaultAssetLibrary::type.empty()) << "no manifest in " << KORVEL_GAME_DIR;

  for (const auto& [id, kind] : DefaultAssetLibrary::type) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(kind.has_value());
    switch (*kind) {
      case AssetType::IMAGE:
        EXPECT_NE(kit::Assets::getBitmapData(id), nullptr);
        break;
      case AssetType::FONT:
        EXPECT_NE(kit::Assets::getFont(id), nullptr);
        break;
      case AssetType::SOUND:
      case AssetType::MUSIC:
        EXPECT_NE(kit::Assets::getSound(id), nullptr);
        break;
      default:
        EXPECT_NE(kit::Assets::getBytes(id), nullptr);
    }
  }
  EXPECT_EQ(harness.traces(), std::vector<std::string>{});
  // The game asks for these by name.
  EXPECT_TRUE(kit::Assets::exists("img/font.ttf", AssetType::FONT));
  EXPECT_TRUE(kit::Assets::exists("dialog", AssetType::SOUND));
  EXPECT_TRUE(kit::Assets::exists("soundTheme", AssetType::SOUND));
  EXPECT_EQ(kit::Assets::getFont("img/font.ttf")->fontName, "DejaVu Sans");
}

constexpr const char* kPastCeiling = "the assets held would pass their memory ceiling";
constexpr std::size_t kBudget = DefaultAssetLibrary::kMaxAssetBytes;

// Pictures each within their own ceiling are refused once those still held would pass the ceiling for all
// of them; the pictures dropped give their room back.
TEST_F(Registry, PicturesPastTheCeilingForAllOfThemAreRefused) {
  constexpr std::size_t side = 4096;
  // The largest picture there may be fits beside a full registry and a font, with less room than a
  // picture of 1200 x 1200 beside it.
  static_assert(kBudget ==
                side * side * 4 + DefaultAssetLibrary::kMaxRegistryBytes + kit::text::Font::kMaxBytes);
  static_assert(1200 * 1200 * 4 > kBudget - side * side * 4);
  folder.write("img/huge.png", testkit::blackPngBytes(side, side));
  folder.write("img/huge2.png", testkit::blackPngBytes(side, side));
  folder.write("img/medium.png", testkit::blackPngBytes(1200, 1200));
  read("a" + record("huge", "img/huge.png", "IMAGE") + record("huge2", "img/huge2.png", "IMAGE") +
       record("medium", "img/medium.png", "IMAGE") + "h");
  const std::string full = kPastCeiling;

  auto medium = library->getBitmapData("medium");
  ASSERT_NE(medium, nullptr);
  EXPECT_EQ(library->getBitmapData("huge"), nullptr);
  medium.reset();
  auto huge = library->getBitmapData("huge");
  ASSERT_NE(huge, nullptr);
  EXPECT_EQ(huge->getPixel32(int(side) - 1, int(side) - 1), 0xFF000000u);
  EXPECT_EQ(library->getBitmapData("huge2"), nullptr);
  EXPECT_EQ(library->getBitmapData("medium"), nullptr);
  huge.reset();
  EXPECT_NE(library->getBitmapData("huge2"), nullptr);
  EXPECT_EQ(harness.traceMessages(), (std::vector<std::string>{
                                         failedLoad("img/huge.png", full),
                                         failedLoad("img/huge2.png", full),
                                         failedLoad("img/medium.png", full),
                                     }));
}

// Sounds decoded whole share the ceiling with the pictures, refused from their header before a sample is
// decoded; music streams from its file and takes none of it until it plays. Whatever is dropped gives its
// room back.
TEST_F(Registry, SoundsShareTheCeilingWithPicturesAndMusicTakesNone) {
  // Five minutes of a byte a frame at 1 kHz: 300 KB on disk, 53 MB decoded; with a 2400x2400 picture
  // (23 MB) past the ceiling.
  static_assert(300 * 44'100 * 4 + 2400 * 2400 * 4 > kBudget && 2 * 300 * 44'100 * 4 > kBudget);
  const std::string minutes = testkit::silentWavBytes({1000, 1, 8, 0}, 300 * 1000);
  folder.write("sound/long.wav", minutes);
  folder.write("sound/long2.wav", minutes);
  folder.write("sound/theme.wav", minutes);
  folder.write("sound/broken.wav", minutes.substr(0, 20));
  folder.write("img/big.png", testkit::blackPngBytes(2400, 2400));
  read("a" + record("long", "sound/long.wav", "SOUND") + record("long2", "sound/long2.wav", "SOUND") +
       record("theme", "sound/theme.wav", "MUSIC") + record("broken", "sound/broken.wav", "SOUND") +
       record("big", "img/big.png", "IMAGE") + "h");

  auto sound = library->getSound("long");
  ASSERT_NE(sound, nullptr);
  EXPECT_DOUBLE_EQ(sound->length(), 300'000);
  EXPECT_EQ(library->getBitmapData("big"), nullptr);
  EXPECT_EQ(library->getSound("long2"), nullptr);
  EXPECT_EQ(library->getSound("broken"), nullptr);
  // As long, and as heard by the clock, as the decoded one.
  for (auto music : {library->getSound("theme"), library->getMusic("theme")}) {
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->streaming());
    EXPECT_DOUBLE_EQ(music->length(), 300'000);
  }
  sound.reset();
  auto big = library->getBitmapData("big");
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(library->getSound("long"), nullptr);
  big.reset();
  EXPECT_NE(library->getSound("long2"), nullptr);
  EXPECT_EQ(harness.traceMessages(), (std::vector<std::string>{
                                         failedLoad("img/big.png", kPastCeiling),
                                         failedLoad("sound/long2.wav", kPastCeiling),
                                         failedLoad("sound/broken.wav", "corrupt, truncated or too large"),
                                         failedLoad("sound/long.wav", kPastCeiling),
                                     }));
}

// A descriptor or memory the system refuses is no fault of the file: the line says what was refused. The
// theme was called corrupt when a game short of descriptors could not keep its own copy of the file.
TEST_F(Registry, ASoundRefusedForWantOfADescriptorSaysSo) {
#if defined(KORVEL_UNDER_ASAN)
  GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own to check the trace line's call";
#endif
  folder.write("sound/theme.wav", testkit::wavBytes({.frames = 2205}));
  folder.write("sound/theme2.wav", testkit::wavBytes({.frames = 2205}));
  read("a" + record("theme", "sound/theme.wav", "MUSIC") + record("theme2", "sound/theme2.wav", "MUSIC") +
       "h");
  const std::string tooMany = std::generic_category().message(EMFILE);
  {
    // None left: the file cannot be opened. One left: the registry opens the file with it, and the
    // stream's own copy is refused.
    testkit::FewDescriptors none(0);
    EXPECT_EQ(library->getMusic("theme"), nullptr);
  }
  {
    testkit::FewDescriptors one(1);
    EXPECT_EQ(library->getMusic("theme2"), nullptr);
  }
  EXPECT_EQ(harness.traceMessages(), (std::vector<std::string>{
                                         failedLoad("sound/theme.wav", "cannot be opened (" + tooMany + ")"),
                                         failedLoad("sound/theme2.wav", tooMany),
                                     }));
  EXPECT_NE(library->getMusic("theme2"), nullptr);
}

TEST_F(Registry, ASoundRefusedForWantOfMemorySaysSo) {
#if defined(KORVEL_UNDER_ASAN)
  GTEST_SKIP() << "AddressSanitizer ends the process on an allocation it cannot serve";
#endif
  // Five minutes at 1 kHz: 300 KB of file, 53 MB decoded, within the budget but past what the process may
  // still take.
  folder.write("sound/long.wav", testkit::silentWavBytes({1000, 1, 8, 0}, 300 * 1000));
  read("a" + record("long", "sound/long.wav", "SOUND") + "h");
  const std::vector<std::string> expected = {
      failedLoad("sound/long.wav", std::generic_category().message(ENOMEM))};
  // In a process started afresh: one forked from this one may hold the memory earlier tests let go, from
  // which the samples would be served.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        testkit::allowOnly(16 << 20);
        const bool refused = library->getSound("long") == nullptr;
        std::_Exit(refused && harness.traceMessages() == expected ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// The registry takes its share of the budget for as long as the program runs: a picture that fits beside a
// small registry is refused beside a large one.
TEST_F(Registry, TheRegistryCountsInTheBudget) {
  constexpr std::size_t side = 4096;
  // Beside the largest picture and a font, the room left is the registry's ceiling.
  static_assert(kBudget - side * side * 4 - kit::text::Font::kMaxBytes ==
                DefaultAssetLibrary::kMaxRegistryBytes);
  folder.write("img/huge.png", testkit::blackPngBytes(side, side));
  folder.write("img/million.png", testkit::blackPngBytes(500, 500));  // a million bytes decoded
  folder.write("img/font.ttf", fileContent(testkit::kDejaVuFile));
  const std::string assets = record("huge", "img/huge.png", "IMAGE") +
                             record("million", "img/million.png", "IMAGE") +
                             record("font", "img/font.ttf", "FONT");
  // A thousand more identifiers, which the registry counts at about a third of its ceiling.
  std::string more;
  for (int i = 0; i < 1000; ++i) more += "cR0R1" + y("more" + std::to_string(i)) + "g";
  for (const bool large : {false, true}) {
    SCOPED_TRACE(large ? "a large registry" : "a small one");
    read("a" + assets + (large ? more : "") + "h");
    const auto huge = library->getBitmapData("huge");
    ASSERT_NE(huge, nullptr);
    const auto font = library->getFont("font");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(library->getBitmapData("million") == nullptr, large);
  }
  EXPECT_EQ(harness.traceMessages(), std::vector<std::string>{failedLoad("img/million.png", kPastCeiling)});
}

// Streaming music takes its share beside what was handed out: the rings and readers the engine holds for
// it, as it counts them. A picture or sound that fits beside the registry and that count is refused once
// the count leaves it a byte too little, and fits again once the engine lets them go.
TEST_F(Registry, WhatStreamingMusicHoldsCountsInTheBudget) {
  // Counts `held` bytes as held for streaming for as long as it lives, however the test ends.
  struct Streaming {
    explicit Streaming(std::size_t held) : bytes(std::ptrdiff_t(held)) {
      kit::backend::countStreamingBytes(bytes);
    }
    Streaming(const Streaming&) = delete;
    Streaming& operator=(const Streaming&) = delete;
    ~Streaming() { kit::backend::countStreamingBytes(-bytes); }
    std::ptrdiff_t bytes;
  };
  folder.write("img/million.png", testkit::blackPngBytes(500, 500));
  folder.write("sound/second.wav", testkit::silentWavBytes({1000, 1, 8, 0}, 1000));
  read("a" + record("million", "img/million.png", "IMAGE") + record("second", "sound/second.wav", "SOUND") +
       "h");
  const std::size_t before = kit::backend::streamingBytes();
  const struct {
    const char* id;
    // What it takes decoded.
    std::size_t bytes;
    std::function<bool()> loads;
  } cases[] = {
      {"million", 500 * 500 * 4, [this] { return library->getBitmapData("million") != nullptr; }},
      // A second at 1 kHz is 44100 frames of the mixing format.
      {"second", 44100 * 4, [this] { return library->getSound("second") != nullptr; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    {
      // Beside a registry no larger than its ceiling, it fits.
      const Streaming held(kBudget - c.bytes - DefaultAssetLibrary::kMaxRegistryBytes);
      EXPECT_TRUE(c.loads());
    }
    {
      const Streaming held(kBudget - c.bytes + 1);
      EXPECT_FALSE(c.loads());
    }
    EXPECT_EQ(kit::backend::streamingBytes(), before);
    EXPECT_TRUE(c.loads());
  }
  EXPECT_EQ(harness.traceMessages(), (std::vector<std::string>{
                                         failedLoad("img/million.png", kPastCeiling),
                                         failedLoad("sound/second.wav", kPastCeiling),
                                     }));
}

// A font counts the most FreeType may take for it, or the room left where that is less, for as long as
// its face lives. One that would take more than any font may, or more than the room left, is refused
// with the line that says which; the font is then missing, which the game goes on without.
TEST_F(Registry, AFontCountsWhatItMayTakeAndIsRefusedPastIt) {
  using kit::text::Font;
  constexpr std::size_t side = 4096;
  const std::string face = fileContent(testkit::kDejaVuFile);
  folder.write("img/font.ttf", face);
  folder.write("img/font2.ttf", face);
  // 760 KB on disk: FreeType read the gigabyte its kerning table claims whole.
  testkit::FontFile().claim("kern", 1u << 30).write(folder.path("img/kern.ttf"));
  folder.write("img/huge.png", testkit::blackPngBytes(side, side));
  folder.write("img/million.png", testkit::blackPngBytes(500, 500));
  read("a" + record("font", "img/font.ttf", "FONT") + record("font2", "img/font2.ttf", "FONT") +
       record("kern", "img/kern.ttf", "FONT") + record("huge", "img/huge.png", "IMAGE") +
       record("million", "img/million.png", "IMAGE") + "h");

  EXPECT_EQ(library->getFont("kern"), nullptr);
  const auto huge = library->getBitmapData("huge");
  ASSERT_NE(huge, nullptr);
  auto million = library->getBitmapData("million");
  ASSERT_NE(million, nullptr);
  // What is left now holds one font's whole share, and less than a second face needs beside it.
  const auto font = library->getFont("font");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->heldBytes(), Font::kMaxBytes);
  EXPECT_EQ(library->getFont("font2"), nullptr);
  million.reset();
  const auto font2 = library->getFont("font2");
  ASSERT_NE(font2, nullptr);
  EXPECT_LT(font2->heldBytes(), Font::kMaxBytes);
  EXPECT_GE(font2->heldBytes(), 1'000'000u);
  EXPECT_EQ(harness.traceMessages(),
            (std::vector<std::string>{
                failedLoad("img/kern.ttf", "needs more memory than the 4 MB a font may take"),
                failedLoad("img/font2.ttf", kPastCeiling),
            }));
}

// A trace line shows at most the first 200 characters of a name, then "...".
TEST_F(Registry, LongNamesAreCutInTraceLines) {
  const std::string longPath = "img/" + std::string(1 << 16, 'p');
  const std::string longId(1 << 20, 'i');
  folder.write("manifest", "a" + record("long", longPath, "IMAGE") + "h");
  kit::Assets::setDefaultLibraryFactory([] { return std::make_shared<DefaultAssetLibrary>(); });
  EXPECT_EQ(kit::Assets::getBitmapData("long"), nullptr);
  EXPECT_EQ(kit::Assets::getBitmapData(longId), nullptr);
  // Escapes count as what they show: a name of line breaks is cut after 50 of them.
  EXPECT_EQ(kit::Assets::getFont(std::string(1000, '\n')), nullptr);
  std::string breaks;
  for (int i = 0; i < 50; ++i) breaks += "\\x0a";
  EXPECT_EQ(harness.traceMessages(),
            (std::vector<std::string>{
                failedLoad(longPath.substr(0, 200) + "...",
                           "cannot be opened (" + std::generic_category().message(ENAMETOOLONG) + ")"),
                "There is no IMAGE asset with the identifier \"" + longId.substr(0, 200) + "...\"",
                "There is no FONT asset with the identifier \"" + breaks + "...\"",
            }));
}

}  // namespace
