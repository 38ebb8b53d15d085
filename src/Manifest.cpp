// The asset manifest's reader: the subset of the serialisation an asset list needs.
#include "Manifest.hpp"

#include <algorithm>
#include <cstdint>

using kit::AssetType;

namespace {

using Text = Manifest::Text;
using Record = Manifest::Record;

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
  Parser(std::string_view text, std::size_t maxBytes) : text_(text), maxBytes_(maxBytes) {}

  // The whole top list; whatever follows its end is ignored.
  Manifest manifest() {
    if (next() != 'a') fail("the manifest is not a list");
    Manifest top;
    list(1, &top);
    top.bytes = used_;
    return top;
  }

 private:
  // A failure is placed at the start of the token the parser was reading, so that the text around it
  // can be looked at.
  [[noreturn]] void fail(const std::string& why) const {
    throw Manifest::Error("does not parse at offset " + std::to_string(at_) + ": " + why);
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
    if (used_ > maxBytes_)
      throw Manifest::Error("would outgrow the registry's memory ceiling at offset " + std::to_string(at_));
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
  std::size_t maxBytes_;
  std::size_t used_ = 0;
};

}  // namespace

Manifest Manifest::parse(std::string_view text, std::size_t maxBytes) {
  return Parser(text, maxBytes).manifest();
}
