// Reading the asset manifest, and serving its assets by identifier through the kit's loaders.
#include "DefaultAssetLibrary.hpp"

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "kit/AssetData.hpp"
#include "kit/Lib.hpp"
#include "kit/display/BitmapData.hpp"
#include "kit/media/Sound.hpp"
#include "kit/net/URLRequest.hpp"
#include "kit/text/Font.hpp"
#include "kit/utils/ByteArray.hpp"

using kit::AssetType;

namespace {

constexpr std::string_view kRecordName = "kit.AssetData";
constexpr std::string_view kTypeName = "kit.AssetType";
// Only the top list is needed; deeper nesting is accepted up to a depth that cannot exhaust the stack.
constexpr int kMaxDepth = 64;
// Numbers stop growing here: any length or index this large already lies past the text's end.
constexpr long long kNumberCap = 1'000'000'000'000'000LL;

// Why the parser gave up; the text never reaches the output.
struct ManifestError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One entry of the manifest's list: an asset record, or any other value (which ends registration).
struct Entry {
  std::optional<kit::AssetData> record;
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
// role, joins the string table in reading order so that later references can name it.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  // The whole top list; whatever follows its end is ignored.
  std::vector<Entry> manifest() {
    if (next() != 'a') fail("the manifest is not a list");
    return list(1);
  }

 private:
  [[noreturn]] static void fail(const char* why) { throw ManifestError(why); }

  char next() {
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

  std::vector<Entry> list(int depth) {
    if (depth > kMaxDepth) fail("lists nest too deeply");
    std::vector<Entry> entries;
    for (char marker = next(); marker != 'h'; marker = next()) {
      if (marker == 'u') {
        const long long count = number();
        if (count < 0) fail("a negative run");
        // The run's entries are all alike and registration stops at the first, so one stands for all.
        if (count > 0) entries.emplace_back();
      } else {
        entries.push_back(value(marker, depth));
      }
    }
    return entries;
  }

  Entry value(char marker, int depth) {
    switch (marker) {
      case 'a':
        list(depth + 1);
        return {};
      case 'c':
        return {record()};
      case 'y':
        longString();
        return {};
      case 'R':
        reference();
        return {};
      case 'w':
      case 'j':
        assetType(marker);
        return {};
      case 'n':
        return {};
      default:
        fail("a marker outside the grammar");
    }
  }

  std::string longString() {
    const long long length = number();
    expect(':');
    if (length < 0) fail("a negative string length");
    std::size_t end = pos_;
    for (long long i = 0; i < length; ++i) {
      if (end >= text_.size()) fail("a string runs past the end");
      end += characterWidth(text_, end);
    }
    std::string decoded = percentDecode(text_.substr(pos_, end - pos_));
    pos_ = end;
    table_.push_back(decoded);
    return decoded;
  }

  const std::string& reference() {
    const long long index = number();
    if (index < 0 || std::size_t(index) >= table_.size()) fail("a reference outside the string table");
    return table_[std::size_t(index)];
  }

  std::string string() {
    const char marker = next();
    if (marker == 'y') return longString();
    if (marker == 'R') return reference();
    fail("a string was expected");
  }

  std::optional<std::string> optionalString() {
    if (peek() != 'n') return string();
    ++pos_;
    return std::nullopt;
  }

  AssetType assetType(char marker) {
    if (string() != kTypeName) fail("an enumeration other than the asset types");
    std::optional<AssetType> found;
    if (marker == 'w') {
      found = kit::assetTypeByName(string());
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

  kit::AssetData record() {
    if (string() != kRecordName) fail("a record other than an asset record");
    kit::AssetData data;
    while (peek() != 'g') {
      const std::string field = string();
      if (field == "id") {
        data.id = optionalString();
      } else if (field == "path") {
        data.path = optionalString();
      } else if (field == "type") {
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
  std::vector<std::string> table_;
};

std::optional<std::string> registeredPath(const std::string& id) {
  const auto found = DefaultAssetLibrary::path.find(id);
  return found == DefaultAssetLibrary::path.end() ? std::nullopt : found->second;
}

std::shared_ptr<kit::media::Sound> openSound(const std::string& id, bool streaming) {
  const auto file = registeredPath(id);
  if (!file) return nullptr;
  auto sound = std::make_shared<kit::media::Sound>(kit::net::URLRequest(*file), nullptr, streaming);
  return sound->loaded() ? sound : nullptr;
}

bool isSound(AssetType t) { return t == AssetType::SOUND || t == AssetType::MUSIC; }

}  // namespace

DefaultAssetLibrary::DefaultAssetLibrary() {
  try {
    auto bytes = kit::utils::ByteArray::readFile("manifest");
    if (!bytes) {
      kit::Lib::trace("Warning: Could not load asset manifest");
      return;
    }
    bytes->position = 0;
    if (bytes->length() == 0) return;
    const std::string text = bytes->readUTFBytes(bytes->length());
    if (text.empty()) return;

    // Parsed whole first: a text that does not parse registers nothing.
    const std::vector<Entry> entries = Parser(text).manifest();
    for (const Entry& entry : entries) {
      if (!entry.record) throw ManifestError("a list entry that is not an asset record");
      // A record without an identifier could never be asked for.
      if (!entry.record->id) continue;
      path[*entry.record->id] = entry.record->path;
      type[*entry.record->id] = entry.record->type;
    }
  } catch (...) {
    kit::Lib::trace("Warning: Could not load asset manifest");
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

std::optional<std::string> DefaultAssetLibrary::getPath(const std::string& id) { return registeredPath(id); }

std::shared_ptr<kit::display::BitmapData> DefaultAssetLibrary::getBitmapData(const std::string& id) {
  const auto file = registeredPath(id);
  return file ? kit::display::BitmapData::load(*file) : nullptr;
}

std::shared_ptr<kit::utils::ByteArray> DefaultAssetLibrary::getBytes(const std::string& id) {
  const auto file = registeredPath(id);
  return file ? kit::utils::ByteArray::readFile(*file) : nullptr;
}

std::shared_ptr<kit::text::Font> DefaultAssetLibrary::getFont(const std::string& id) {
  const auto file = registeredPath(id);
  return file ? kit::text::Font::fromFile(*file) : nullptr;
}

std::shared_ptr<kit::media::Sound> DefaultAssetLibrary::getMusic(const std::string& id) {
  return openSound(id, true);
}

std::shared_ptr<kit::media::Sound> DefaultAssetLibrary::getSound(const std::string& id) {
  const auto found = type.find(id);
  return openSound(id, found != type.end() && found->second == AssetType::MUSIC);
}

std::optional<std::string> DefaultAssetLibrary::getText(const std::string& id) {
  const auto bytes = getBytes(id);
  if (!bytes) return std::nullopt;
  return bytes->readUTFBytes(bytes->length());
}
