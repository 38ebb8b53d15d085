// Fuzzes a whole game folder: the input lays out a manifest and the files beside it, and every asset the
// manifest registers is then asked for through the asset facade and the registry, as the game asks.
//
// An input is the manifest's bytes followed by any number of entries, each "\n@@", a kind letter, a name,
// "\n" and a body. The kinds:
//   f  a regular file holding the body
//   z  a regular file: the body's first four bytes declare zero bytes that follow the rest (FuzzFolder.hpp)
//   p  a named pipe
//   d  a folder
//   l  a symbolic link to the body, itself a name in the folder
//   0  a symbolic link to /dev/zero
// Any other byte picks a kind by its value, so that a random change of the kind byte lands on each alike.
// A later entry replaces an earlier one of the same name, and one named "manifest" the manifest. A name
// "#k" stands for the path the manifest registers under its k-th identifier (in identifier order, counting
// round); such entries are laid out once the manifest has been read, so that a mutated kind letter turns a
// file the game asks for into a pipe or a link without the fuzzer having to spell its path. A name that
// could leave the folder ("..", a leading "/") skips its entry, so that the folder is all a run sees.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "DefaultAssetLibrary.hpp"
#include "FuzzFolder.hpp"
#include "kit/AssetType.hpp"
#include "kit/Assets.hpp"
#include "kit/Lib.hpp"
#include "kit/backend/Audio.hpp"
#include "kit/backend/sound/WavDecoder.hpp"
#include "kit/display/BitmapData.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSeparator = "\n@@";
constexpr std::string_view kKinds = "fzpdl0";
// A manifest may register thousands of identifiers for one big file; the game asks for a few dozen.
constexpr std::size_t kMaxRequests = 64;

// Relative, without "." or ".." or empty parts, so that it names something inside the folder. The text
// is cut at a NUL first: that is what the file functions see.
bool staysInside(std::string_view name) {
  name = name.substr(0, name.find('\0'));
  if (name.empty() || name.size() > 200) return false;
  int parts = 0;
  for (std::size_t start = 0; start <= name.size(); ++parts) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == ".." || parts == 8) return false;
    start = end + 1;
  }
  return true;
}

void clearFolder() {
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(fuzz::folder(), ignored))
    fs::remove_all(entry.path(), ignored);
}

struct Entry {
  char kind = 0;
  std::string name;
  std::string_view body;
};

// The manifest's bytes, and the entries that follow them.
std::pair<std::string_view, std::vector<Entry>> readInput(std::string_view input) {
  const std::size_t end = input.find(kSeparator);
  std::vector<Entry> entries;
  for (std::size_t at = end; at != std::string_view::npos;) {
    const std::size_t start = at + kSeparator.size();
    at = input.find(kSeparator, start);
    const std::string_view entry =
        input.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
    const std::size_t newline = entry.find('\n');
    if (entry.empty() || newline == std::string_view::npos) continue;
    entries.push_back({entry[0], std::string(entry.substr(1, newline - 1)), entry.substr(newline + 1)});
  }
  return {input.substr(0, end), std::move(entries)};
}

void lay(const Entry& entry, const std::string& name) {
  if (name.find('\0') != std::string::npos || !staysInside(name)) return;
  const fs::path where = fuzz::folder() / name;
  std::error_code failed;
  fs::create_directories(where.parent_path(), failed);
  if (failed) return;
  fs::remove_all(where, failed);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(entry.body.data());
  const char kind = kKinds.find(entry.kind) != std::string_view::npos
                        ? entry.kind
                        : kKinds[std::uint8_t(entry.kind) % kKinds.size()];
  switch (kind) {
    case 'f':
      fuzz::writeFile(where.string(), bytes, entry.body.size(), 0);
      break;
    case 'z': {
      const fuzz::Declared declared = fuzz::readDeclaredZeros(bytes, entry.body.size());
      fuzz::writeFile(where.string(), declared.data, declared.size, declared.zeros);
      break;
    }
    case 'p':
      ::mkfifo(where.c_str(), 0644);
      break;
    case 'd':
      fs::create_directory(where, failed);
      break;
    case 'l':
      // Relative and without "..", the link resolves inside the folder wherever it lies.
      if (entry.body.find('\0') == std::string_view::npos && staysInside(entry.body))
        fs::create_symlink(std::string(entry.body), where, failed);
      break;
    case '0':
      fs::create_symlink("/dev/zero", where, failed);
      break;
  }
}

bool byRegistration(const Entry& entry) { return !entry.name.empty() && entry.name[0] == '#'; }

// Asks the facade for `id` the way the game asks for an asset of its registered type; whether anything
// came back.
bool request(const std::string& id, std::optional<kit::AssetType> type) {
  using kit::Assets;
  using kit::AssetType;
  switch (type.value_or(AssetType::BINARY)) {
    case AssetType::IMAGE:
      if (auto bitmap = Assets::getBitmapData(id)) {
        // Touch the decoded pixels, so a bitmap smaller than it claims to be is caught here.
        bitmap->getPixel32(bitmap->width() - 1, bitmap->height() - 1);
        return true;
      }
      return false;
    case AssetType::FONT:
      return Assets::getFont(id) != nullptr;
    case AssetType::SOUND:
      return Assets::getSound(id) != nullptr;
    case AssetType::MUSIC:
      return Assets::getMusic(id) != nullptr;
    case AssetType::TEXT:
      return Assets::getText(id).has_value();
    default:
      return Assets::getBytes(id) != nullptr;
  }
}

// libFuzzer's timeout check runs on SIGALRM, whose handler it installs without SA_RESTART: the signal
// would cut a blocked open() short with EINTR, and a file that hangs the game forever would pass here as a
// slow one. Restarted, the call stays blocked until the check reports the timeout.
void restartCallsAfterAlarm() {
  struct sigaction action;
  if (sigaction(SIGALRM, nullptr, &action) != 0) return;
  action.sa_flags |= SA_RESTART;
  sigaction(SIGALRM, &action, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The registry reads "manifest" from the working directory: the fuzzer works inside its own folder.
  if (chdir(fuzz::folder().c_str()) != 0) std::abort();
  kit::Lib::setTraceSink([](const std::string&) {});
  kit::backend::useSoundDecoder(kit::backend::decodeSound);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The handler is installed after LLVMFuzzerInitialize, before the first input.
  static const bool restarting = (restartCallsAfterAlarm(), true);
  (void)restarting;
  const auto [manifest, entries] = readInput(std::string_view(reinterpret_cast<const char*>(data), size));
  clearFolder();
  fuzz::writeFile((fuzz::folder() / "manifest").string(),
                  reinterpret_cast<const std::uint8_t*>(manifest.data()), manifest.size(), 0);
  for (const Entry& entry : entries)
    if (!byRegistration(entry)) lay(entry, entry.name);

  DefaultAssetLibrary::reset();
  kit::Assets::reset();
  kit::Assets::setDefaultLibraryFactory([] { return std::make_shared<DefaultAssetLibrary>(); });
  // The first question reads the manifest.
  kit::Assets::exists("manifest");

  std::vector<std::pair<std::string, std::optional<kit::AssetType>>> assets;
  std::vector<std::string> paths;
  for (const auto& [id, where] : DefaultAssetLibrary::path) {
    // A path out of the folder could name any file on the machine, a device among them.
    if (!where || !staysInside(*where) || assets.size() == kMaxRequests) continue;
    const auto type = DefaultAssetLibrary::type.find(id);
    assets.emplace_back(id, type == DefaultAssetLibrary::type.end() ? std::nullopt : type->second);
    // Where the file functions look: up to a NUL.
    paths.push_back(where->substr(0, where->find('\0')));
  }
  for (const Entry& entry : entries) {
    if (!byRegistration(entry) || paths.empty()) continue;
    std::size_t k = 0;
    std::from_chars(entry.name.data() + 1, entry.name.data() + entry.name.size(), k);
    lay(entry, paths[k % paths.size()]);
  }

  for (const auto& [id, type] : assets) {
    const bool loaded = request(id, type);
    // A NUL ends the path for the file functions: "a.png%00.evil" must not quietly open "a.png".
    const std::string& where = *DefaultAssetLibrary::path.at(id);
    if (loaded && where.find('\0') != std::string::npos) {
      std::fprintf(stderr, "The asset \"%s\" was loaded from a path holding a NUL\n", id.c_str());
      std::abort();
    }
  }
  kit::Assets::reset();
  return 0;
}
