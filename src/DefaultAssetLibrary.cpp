// Reading the asset manifest, and serving its assets by identifier through the kit's loaders.
#include "DefaultAssetLibrary.hpp"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

#include "kit/Lib.hpp"
#include "kit/backend/Audio.hpp"
#include "kit/display/BitmapData.hpp"
#include "kit/media/Sound.hpp"
#include "kit/text/Font.hpp"
#include "kit/utils/ByteArray.hpp"
#include "kit/utils/RegularFile.hpp"
#include "kit/utils/ShownName.hpp"

using kit::AssetType;

namespace {

constexpr std::string_view kRecordName = "kit.AssetData";
constexpr std::string_view kTypeName = "kit.AssetType";
// Only the top list is needed; deeper nesting is accepted up to a depth that cannot exhaust the stack.
constexpr int kMaxDepth = 64;
// Numbers stop growing here: any length or index this large already lies past the text's end.
constexpr long long kNumberCap = 1'000'000'000'000'000LL;
// What the registry's memory ceiling counts for each string of the table besides its text, and for
// each record kept besides its strings: the bookkeeping, and for a record its two map entries. Both
// are rounded up, so that the count is never below what is really held.
constexpr std::size_t kStringCost = 64;
constexpr std::size_t kRecordCost = 256;

// Why the manifest is not used, or used only in part: the line that follows the warning.
struct ManifestError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A string of the manifest, shared by the string table and everything that names it.
using Text = std::shared_ptr<const std::string>;

// An asset record of the manifest; a field it leaves out (or gives as no value) stays empty.
struct Record {
  Text id;
  Text path;
  std::optional<AssetType> type;
};

// What registration needs of a manifest.
struct Manifest {
  // The top list's records that have an identifier, up to its first entry that is no asset record.
  std::vector<Record> records;
  // Such an entry was met: registration stops there, with the warning.
  bool endsEarly = false;
  // Where the first such entry begins.
  std::size_t endsAt = 0;
};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%XX" is the byte XX and "+" a blank; everything else, a lone "%" included, stands for itself.
std::string percentDecode(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '%' && i + 2 < raw.size() && hexDigit(raw[i + 1]) >= 0 && hexDigit(raw[i + 2]) >= 0) {
      out.push_back(char(hexDigit(raw[i + 1]) * 16 + hexDigit(raw[i + 2])));
      i += 2;
    } else if (c == '+') {
      out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Bytes taken by the UTF-8 character at `at`; a byte that starts no valid sequence counts as one character.
std::size_t characterWidth(std::string_view text, std::size_t at) {
  const auto lead = std::uint8_t(text[at]);
  const std::size_t width = lead < 0xC2 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 1;
  if (width == 1 || at + width > text.size()) return 1;
  for (std::size_t i = 1; i < width; ++i)
    if ((std::uint8_t(text[at + i]) & 0xC0) != 0x80) return 1;
  return width;
}

// The manifest's serialisation, the subset an asset list needs. Every long-form string, whatever its
// role, joins the string table in reading order so that later references can name it; a reference
// hands on the table's string itself, never a copy, so that a long string named over and over is
// still held once.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  // The whole top list; whatever follows its end is ignored.
  Manifest manifest() {
    if (next() != 'a') fail("the manifest is not a list");
    Manifest top;
    list(1, &top);
    return top;
  }

 private:
  // A failure is placed at the start of the token the parser was reading, so that the text around it
  // can be looked at.
  [[noreturn]] void fail(const std::string& why) const {
    throw ManifestError("does not parse at offset " + std::to_string(at_) + ": " + why);
  }

  char next() {
    at_ = pos_;
    if (pos_ >= text_.size()) fail("the text ends too early");
    return text_[pos_++];
  }
  char peek() const {
    if (pos_ >= text_.size()) fail("the text ends too early");
    return text_[pos_];
  }
  void expect(char c) {
    if (next() != c) fail("a separator is missing");
  }

  // An optional "-" and decimal digits up to the first non-digit; no digits read as 0.
  long long number() {
    bool negative = false;
    if (pos_ < text_.size() && text_[pos_] == '-') {
      negative = true;
      ++pos_;
    }
    long long value = 0;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      value = std::min(value * 10 + (text_[pos_] - '0'), kNumberCap);
      ++pos_;
    }
    return negative ? -value : value;
  }

  // Counts memory the registry is about to hold against its ceiling.
  void charge(std::size_t bytes) {
    used_ += bytes;
    if (used_ > DefaultAssetLibrary::kMaxRegistryBytes)
      throw ManifestError("would outgrow the registry's memory ceiling at offset " + std::to_string(at_));
  }

  // Reads a list's entries up to its end. Those of the top list go to `top`; a deeper list is only read,
  // for its strings.
  void list(int depth, Manifest* top) {
    if (depth > kMaxDepth) fail("lists nest more than " + std::to_string(kMaxDepth) + " deep");
    for (char marker = next(); marker != 'h'; marker = next()) {
      const std::size_t entryAt = at_;
      if (marker == 'c') {
        Record found = record();
        // A record without an identifier could never be asked for.
        if (top && !top->endsEarly && found.id) {
          charge(kRecordCost);
          top->records.push_back(std::move(found));
        }
        continue;
      }
      if (marker == 'u') {
        const long long count = number();
        if (count < 0) fail("a negative run");
        if (count == 0) continue;  // a run of nothing is no entry
      } else {
        otherValue(marker, depth);
      }
      if (top && !top->endsEarly) {
        top->endsEarly = true;
        top->endsAt = entryAt;
      }
    }
  }

  // Any value but a record, read and dropped.
  void otherValue(char marker, int depth) {
    switch (marker) {
      case 'a':
        list(depth + 1, nullptr);
        return;
      case 'y':
        longString();
        return;
      case 'R':
        reference();
        return;
      case 'w':
      case 'j':
        assetType(marker);
        return;
      case 'n':
        return;
      default:
        fail("a marker outside the grammar");
    }
  }

  // Read just after its marker.
  Text longString() {
    const std::size_t start = at_;
    const long long length = number();
    expect(':');
    at_ = start;
    if (length < 0) fail("a negative string length");
    std::size_t end = pos_;
    for (long long i = 0; i < length; ++i) {
      if (end >= text_.size()) fail("a string runs past the end");
      end += characterWidth(text_, end);
    }
    std::string decoded = percentDecode(text_.substr(pos_, end - pos_));
    pos_ = end;
    // Its text, and once more for the copy a map keeps of an identifier.
    charge(kStringCost + 2 * decoded.size());
    table_.push_back(std::make_shared<const std::string>(std::move(decoded)));
    return table_.back();
  }

  Text reference() {
    const long long index = number();
    if (index < 0 || std::size_t(index) >= table_.size()) fail("a reference outside the string table");
    return table_[std::size_t(index)];
  }

  Text string() {
    const char marker = next();
    if (marker == 'y') return longString();
    if (marker == 'R') return reference();
    fail("a string was expected");
  }

  Text optionalString() {
    if (peek() != 'n') return string();
    ++pos_;
    return nullptr;
  }

  AssetType assetType(char marker) {
    if (*string() != kTypeName) fail("an enumeration other than the asset types");
    std::optional<AssetType> found;
    if (marker == 'w') {
      found = kit::assetTypeByName(*string());
    } else {
      expect(':');
      const long long index = number();
      if (index >= 0 && std::size_t(index) < kit::assetTypeNames.size()) found = AssetType(index);
    }
    if (!found) fail("no such asset type");
    expect(':');
    if (number() != 0) fail("asset types carry no arguments");
    return *found;
  }

  std::optional<AssetType> optionalAssetType() {
    const char marker = next();
    if (marker == 'n') return std::nullopt;
    if (marker != 'w' && marker != 'j') fail("an asset type was expected");
    return assetType(marker);
  }

  Record record() {
    if (*string() != kRecordName) fail("a record other than an asset record");
    Record data;
    while (peek() != 'g') {
      const Text field = string();
      if (*field == "id") {
        data.id = optionalString();
      } else if (*field == "path") {
        data.path = optionalString();
      } else if (*field == "type") {
        data.type = optionalAssetType();
      } else {
        fail("a field an asset record does not have");
      }
    }
    ++pos_;
    return data;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  // Where the token being read begins.
  std::size_t at_ = 0;
  std::vector<Text> table_;
  std::size_t used_ = 0;
};

Text registeredPath(const std::string& id) {
  const auto found = DefaultAssetLibrary::path.find(id);
  return found == DefaultAssetLibrary::path.end() ? nullptr : found->second;
}

bool isSound(AssetType t) { return t == AssetType::SOUND || t == AssetType::MUSIC; }

// Why a picture or sound within its own limits is refused.
constexpr std::string_view kPastCeiling = "the pictures and sounds held would pass their memory ceiling";

std::string refusalReason(const kit::utils::RegularFile& file) {
  using Refusal = kit::utils::RegularFile::Refusal;
  switch (file.refusal()) {
    case Refusal::NulInPath:
      return "its path holds a NUL byte";
    case Refusal::Missing:
      return "no such file";
    case Refusal::NotRegular:
      return "not a regular file";
    default:
      return "cannot be opened (" + std::generic_category().message(file.error()) + ")";
  }
}

// The manifest's text, read whole; a manifest that cannot be read throws why.
std::string readManifest() {
  kit::utils::RegularFile file("manifest");
  if (!file.isOpen()) throw ManifestError(refusalReason(file));
  std::string text;
  if (!file.readAll(text, DefaultAssetLibrary::kMaxManifestBytes)) {
    if (file.error() == EFBIG)
      throw ManifestError("longer than " + std::to_string(DefaultAssetLibrary::kMaxManifestBytes) + " bytes");
    throw ManifestError("cannot be read (" + std::generic_category().message(file.error()) + ")");
  }
  return text;
}

// The warning, then why.
void warn(std::string_view why) {
  kit::Lib::trace("Warning: Could not load asset manifest");
  kit::Lib::trace("Manifest: " + std::string(why));
}

}  // namespace

DefaultAssetLibrary::DefaultAssetLibrary() {
  try {
    // Text is held as UTF-8, so the file's bytes are its text as they stand.
    const std::string text = readManifest();
    if (text.empty()) return;

    // Parsed whole first: a text that does not parse registers nothing.
    const Manifest manifest = Parser(text).manifest();
    for (const Record& record : manifest.records) {
      path[*record.id] = record.path;
      type[*record.id] = record.type;
    }
    if (manifest.endsEarly)
      throw ManifestError("the entry at offset " + std::to_string(manifest.endsAt) +
                          " is no asset record; those before it are registered");
  } catch (const ManifestError& error) {
    warn(error.what());
  } catch (const std::exception& error) {
    warn(std::string("cannot be read (") + error.what() + ")");
  } catch (...) {
    warn("cannot be read");
  }
}

bool DefaultAssetLibrary::exists(const std::string& id, std::optional<AssetType> requested) {
  const auto found = type.find(id);
  if (found == type.end() || !found->second) return false;
  const AssetType registered = *found->second;
  if (requested == registered) return true;
  if (requested && isSound(*requested) && isSound(registered)) return true;
  return !requested || *requested == AssetType::BINARY;
}

bool DefaultAssetLibrary::isLocal(const std::string&, std::optional<AssetType>) { return true; }

std::optional<std::string> DefaultAssetLibrary::getPath(const std::string& id) {
  const Text file = registeredPath(id);
  return file ? std::optional(*file) : std::nullopt;
}

void DefaultAssetLibrary::reportOnce(const std::string& file, std::string_view why) {
  if (!reported_.insert(file).second) return;
  kit::Lib::trace("Could not load asset file \"" + kit::utils::shownName(file) + "\": " + std::string(why));
}

template <typename T, typename Load>
std::shared_ptr<T> DefaultAssetLibrary::loadFile(const std::string& id, Load load) {
  const Text file = registeredPath(id);
  if (!file) return nullptr;
  // Only a regular file, under its whole name, is opened, and the loader reads that very file: opened
  // by name again, it could by then be a pipe whose open waits for a writer, or another file.
  kit::utils::RegularFile opened(*file);
  if (!opened.isOpen()) {
    reportOnce(*file, refusalReason(opened));
    return nullptr;
  }
  // The loaders give no reason: a broken file, one cut short and one past a decoder's limits all give none.
  std::string why = "corrupt, truncated or too large";
  std::shared_ptr<T> made = load(opened, why);
  if (!made) reportOnce(*file, why);
  return made;
}

std::size_t DefaultAssetLibrary::decodedRoom() {
  std::erase_if(handedOut_, [](const HandedOut& held) { return held.asset.expired(); });
  std::size_t held = 0;
  for (const HandedOut& asset : handedOut_) held += asset.bytes;
  return kMaxDecodedBytes - std::min(kMaxDecodedBytes, held);
}

std::shared_ptr<kit::display::BitmapData> DefaultAssetLibrary::getBitmapData(const std::string& id) {
  using kit::display::BitmapData;
  return loadFile<BitmapData>(id, [this](kit::utils::RegularFile& file, std::string& why) {
    const std::size_t room = decodedRoom();
    auto bitmap = BitmapData::load(file, std::int64_t(room / 4));
    if (bitmap) {
      handedOut_.push_back({bitmap, std::size_t(bitmap->width()) * std::size_t(bitmap->height()) * 4});
      return bitmap;
    }
    // Refused for the room left, or for itself: only the header tells which.
    if (const auto pixels = BitmapData::loadablePixels(file); pixels && std::size_t(*pixels) * 4 > room)
      why = kPastCeiling;
    return bitmap;
  });
}

std::shared_ptr<kit::utils::ByteArray> DefaultAssetLibrary::getBytes(const std::string& id) {
  return loadFile<kit::utils::ByteArray>(
      id, [](kit::utils::RegularFile& file, std::string&) { return kit::utils::ByteArray::readFile(file); });
}

std::shared_ptr<kit::text::Font> DefaultAssetLibrary::getFont(const std::string& id) {
  return loadFile<kit::text::Font>(id, [](kit::utils::RegularFile& file, std::string&) {
    return kit::text::Font::fromFile(std::move(file));
  });
}

std::shared_ptr<kit::media::Sound> DefaultAssetLibrary::loadSound(const std::string& id, bool streaming) {
  using kit::media::Sound;
  return loadFile<Sound>(id, [this, streaming](kit::utils::RegularFile& file, std::string& why) {
    const std::size_t room = decodedRoom();
    auto sound = std::make_shared<Sound>(file, streaming, room);
    if (sound->loaded()) {
      if (sound->heldBytes() > 0) handedOut_.push_back({sound, sound->heldBytes()});
      return sound;
    }
    // Refused for its length, for the room left, or for itself: only the header tells which.
    constexpr int longest = kit::backend::kMaxSoundSeconds;
    if (const auto measured = Sound::measure(file)) {
      if (measured->lengthMs > longest * 1000.0)
        why = "longer than the " + std::to_string(longest) + " seconds a sound may last";
      else if (measured->decodedBytes > room)
        why = kPastCeiling;
    }
    return std::shared_ptr<Sound>();
  });
}

std::shared_ptr<kit::media::Sound> DefaultAssetLibrary::getMusic(const std::string& id) {
  return loadSound(id, true);
}

std::shared_ptr<kit::media::Sound> DefaultAssetLibrary::getSound(const std::string& id) {
  const auto found = type.find(id);
  return loadSound(id, found != type.end() && found->second == AssetType::MUSIC);
}

std::optional<std::string> DefaultAssetLibrary::getText(const std::string& id) {
  const auto bytes = getBytes(id);
  if (!bytes) return std::nullopt;
  return bytes->readUTFBytes(bytes->length());
}
