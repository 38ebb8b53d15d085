// Checks a generated game folder: the manifest read as the asset registry reads it, every picture's size,
// the sounds' format and loop, and (given a second folder) that two runs wrote identical bytes.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Shared tally of failed checks; `expect` adds to it and `main` turns any non-zero count into exit
// status 1.
int failures = 0;

// Records a failure and carries on rather than stopping, so one run reports every check that
// failed, not just the first.
void expect(bool ok, const std::string& what) {
  if (!ok) {
    std::cerr << "FAIL: " << what << "\n";
    ++failures;
  }
}

// Reads the whole file as raw bytes. A file that cannot be opened yields an empty string, which
// the later size and signature checks then reject.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// ---- manifest, read by the grammar the game's registry accepts ----------------------------------
struct Record {
  std::string id, path, type;
};

// Parses the manifest in a single pass with a cursor. 'a' opens the list and 'h' closes it. Each
// 'c' opens a record, which holds a class-name string, then name/value string pairs, then 'g'.
// Strings are written 'y' length ':' bytes, or 'R' n to reuse the n-th string decoded so far.
class ManifestReader {
 public:
  explicit ManifestReader(std::string text) : t_(std::move(text)) {}

  // For example, "acy13:kit.AssetDatay2:idy3:fooR1R2g h" (without the space) gives one record with
  // id "foo" and path "foo", since R1 is "id"... no: R1 is the second string decoded, "id", so
  // that field reads id = "id"; references count every string, class names and field names
  // included.
  std::vector<Record> read() {
    if (next() != 'a') throw std::runtime_error("manifest is not a list");
    std::vector<Record> out;
    for (;;) {
      char m = next();
      if (m == 'h') return out;
      if (m != 'c') throw std::runtime_error(std::string("unexpected marker ") + m);
      if (str() != "kit.AssetData") throw std::runtime_error("record type");
      Record r;
      for (;;) {
        // Peeks instead of consuming, so that a field name's own marker is still there for `str()`
        // to read.
        if (peek() == 'g') {
          ++i_;
          break;
        }
        std::string field = str();
        if (field == "id")
          r.id = str();
        else if (field == "path")
          r.path = str();
        else if (field == "type")
          r.type = enumValue();
        else
          throw std::runtime_error("field " + field);
      }
      out.push_back(r);
    }
  }

 private:
  // Returns '\0' at the end so that digit loops stop cleanly; `next()` is the call that throws on
  // a manifest that ends early.
  char peek() { return i_ < t_.size() ? t_[i_] : '\0'; }
  char next() {
    if (i_ >= t_.size()) throw std::runtime_error("manifest ends early");
    return t_[i_++];
  }
  // A sign with no digits after it, or no digits at all, yields 0. For example, "y:" reads as an
  // empty string.
  long number() {
    bool neg = peek() == '-';
    if (neg) ++i_;
    long v = 0;
    while (peek() >= '0' && peek() <= '9') v = v * 10 + (next() - '0');
    return neg ? -v : v;
  }
  void colon() {
    if (next() != ':') throw std::runtime_error("colon expected");
  }
  // Every literal string is appended to `table_` once it is decoded, so a later 'R' k can return
  // the k-th one, counting from 0.
  std::string str() {
    char m = next();
    if (m == 'R') {
      long k = number();
      if (k < 0 || k >= long(table_.size())) throw std::runtime_error("reference outside the table");
      return table_[std::size_t(k)];
    }
    if (m != 'y') throw std::runtime_error(std::string("string expected, got ") + m);
    long len = number();
    colon();
    // Rejects a negative length or one running past the end of the text before `substr` is called.
    if (len < 0 || i_ + std::size_t(len) > t_.size()) throw std::runtime_error("string too long");
    std::string raw = t_.substr(i_, std::size_t(len)), dec;
    i_ += std::size_t(len);
    for (std::size_t k = 0; k < raw.size(); ++k) {
      // URL-style decoding: "%41" becomes one byte of value 0x41 and '+' becomes a space. A '%'
      // with fewer than two characters after it is kept as it is. Bad hex makes `stoi` throw, and
      // `checkFolder` reports that as a parse failure.
      if (raw[k] == '%' && k + 2 < raw.size()) {
        dec += char(std::stoi(raw.substr(k + 1, 2), nullptr, 16));
        k += 2;
      } else {
        dec += raw[k] == '+' ? ' ' : raw[k];
      }
    }
    table_.push_back(dec);
    return dec;
  }
  // The type value follows its own enumeration name. With 'w' the value is given by name; with 'j'
  // it is given by index after a colon, so "jy13:kit.AssetType:2:0" gives names[2], "IMAGE". Both
  // forms end with ':' and an argument count that must be 0.
  std::string enumValue() {
    static const char* names[] = {"BINARY", "FONT",  "IMAGE",    "MOVIE_CLIP",
                                  "MUSIC",  "SOUND", "TEMPLATE", "TEXT"};
    char m = next();
    if (str() != "kit.AssetType") throw std::runtime_error("enumeration name");
    std::string value;
    if (m == 'w') {
      value = str();
    } else if (m == 'j') {
      colon();
      long k = number();
      if (k < 0 || k > 7) throw std::runtime_error("type index");
      value = names[k];
    } else {
      throw std::runtime_error("type value expected");
    }
    colon();
    if (number() != 0) throw std::runtime_error("argument count");
    return value;
  }

  std::string t_;
  std::size_t i_ = 0;
  // Decoded strings in the order they first appear; indices into this table are what 'R'
  // references use.
  std::vector<std::string> table_;
};

// ---- expectations --------------------------------------------------------------------------
struct Size {
  int w, h;
};

// Builds the expected pictures keyed by path, which is also their manifest id. That gives 11 + 7 +
// 6 + 11 + 1 + 2 + 4 + 2 = 44 pictures. Adding the font and the two sounds makes the 47 records
// that `checkFolder` expects.
std::map<std::string, Size> expectedPictures() {
  std::map<std::string, Size> m;
  const Size screen{200, 120}, face{32, 30}, card{34, 46};
  for (const char* p :
       {"img/tamb_logo.png", "img/pendrix_logo_1.png", "img/pendrix_logo_2.png", "img/begin.png",
        "img/begin1.png", "img/registration.png", "img/final_act.png", "img/battle.png", "img/win_box.png",
        "img/win_but_not_so_win_box.png", "img/credits_logo.png"})
    m[p] = screen;
  for (int n = 1; n <= 7; ++n) m["battles/battle_fon" + std::to_string(n) + ".png"] = screen;
  for (int n = 1; n <= 6; ++n) m["img/titles/titles_" + std::to_string(n) + ".png"] = screen;
  for (const char* p : {"faces/Duziz.png", "faces/little_boy.png", "faces/little_boy2.png",
                        "faces/registrator.png", "faces/enemies/1-sake.png", "faces/enemies/2-gaku.png",
                        "faces/enemies/3-osoka.png", "faces/enemies/4-nodo.png", "faces/enemies/5-ordok.png",
                        "faces/enemies/6-kyoske.png", "faces/enemies/7-oburu.png"})
    m[p] = face;
  m["img/atack_tileset.png"] = {210, 185};
  m["img/black_card.png"] = card;
  m["img/2x_card.png"] = card;
  for (const char* p : {"img/my_health_no.png", "img/my_health_full.png", "img/enemy_health_no.png",
                        "img/enemy_health_full.png"})
    m[p] = {89, 8};
  m["img/special_xp_no.png"] = {56, 8};
  m["img/special_xp_full.png"] = {56, 8};
  return m;
}

// PNG stores header integers big-endian. `le32` serves the WAV fields, and `le16s` sign-extends a
// sample, so bytes 0x00 0x80 read as -32768.
std::uint32_t be32(const std::string& s, std::size_t at) {
  return (std::uint32_t(std::uint8_t(s[at])) << 24) | (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
         (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint32_t(std::uint8_t(s[at + 3]));
}
std::uint32_t le32(const std::string& s, std::size_t at) {
  return std::uint32_t(std::uint8_t(s[at])) | (std::uint32_t(std::uint8_t(s[at + 1])) << 8) |
         (std::uint32_t(std::uint8_t(s[at + 2])) << 16) | (std::uint32_t(std::uint8_t(s[at + 3])) << 24);
}
int le16s(const std::string& s, std::size_t at) {
  return std::int16_t(std::uint16_t(std::uint8_t(s[at]) | (std::uint8_t(s[at + 1]) << 8)));
}

// A field left at zero means the file did not provide it.
struct Wav {
  int channels = 0, rate = 0, bits = 0;
  std::size_t dataAt = 0, frames = 0;
};

// Walks the RIFF chunks from offset 12. A "fmt " chunk counts only when its format code, the low
// 16 bits of its first word, is 1. Frames are data bytes divided by frame size: 2 channels at 16
// bits make 4 bytes a frame, so 176400 bytes give 44100 frames. A "data" chunk that comes before
// "fmt " leaves the frame count at 0.
Wav readWav(const std::string& b) {
  Wav w;
  if (b.size() < 44 || b.compare(0, 4, "RIFF") || b.compare(8, 4, "WAVE")) return w;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    std::string id = b.substr(at, 4);
    std::uint32_t len = le32(b, at + 4);
    if (id == "fmt " && le32(b, at + 8) % 65536 == 1) {
      w.channels = int(std::uint8_t(b[at + 10]));
      w.rate = int(le32(b, at + 12));
      w.bits = int(std::uint8_t(b[at + 22]));
    } else if (id == "data") {
      w.dataAt = at + 8;
      if (w.channels && w.bits) w.frames = len / std::size_t(w.channels * w.bits / 8);
    }
    // Chunks of odd length are followed by one pad byte. A length running past the end simply ends
    // the loop.
    at += 8 + len + (len & 1);
  }
  return w;
}

// If the manifest fails to parse, every later check would be meaningless, so the function reports
// that once and returns.
void checkFolder(const fs::path& dir) {
  std::vector<Record> records;
  try {
    records = ManifestReader(slurp(dir / "manifest")).read();
  } catch (const std::exception& e) {
    expect(false, std::string("manifest parses: ") + e.what());
    return;
  }
  expect(records.size() == 47, "manifest has 47 records, has " + std::to_string(records.size()));

  auto pictures = expectedPictures();
  std::map<std::string, Record> byId;
  for (const Record& r : records) {
    // For a duplicate id, the later record replaces the earlier one in `byId`.
    expect(!byId.count(r.id), "identifier listed once: " + r.id);
    byId[r.id] = r;
    expect(r.id.find(':') == std::string::npos, "identifier holds no colon: " + r.id);
    expect(fs::is_regular_file(dir / r.path), "file exists for " + r.id + " at " + r.path);
  }
  for (const auto& [path, size] : pictures) {
    auto it = byId.find(path);
    if (it == byId.end()) {
      expect(false, "manifest lists " + path);
      continue;
    }
    expect(it->second.path == path && it->second.type == "IMAGE", path + " is an IMAGE at its own path");
    std::string png = slurp(dir / path);
    // Checks the PNG signature bytes 1–3 and the IHDR chunk name at 12. Width and height sit at 16
    // and 20, bit depth at 24, and colour type at 25, where 2 means RGB and 6 means RGBA.
    bool isPng = png.size() > 26 && png.compare(1, 3, "PNG") == 0 && png.compare(12, 4, "IHDR") == 0;
    expect(isPng, path + " is a PNG");
    if (!isPng) continue;
    int w = int(be32(png, 16)), h = int(be32(png, 20));
    expect(w == size.w && h == size.h, path + " is " + std::to_string(size.w) + "x" + std::to_string(size.h) +
                                           ", found " + std::to_string(w) + "x" + std::to_string(h));
    expect(png[24] == 8 && (png[25] == 2 || png[25] == 6), path + " is 8-bit RGB or RGBA");
    // Overlays drawn over the board must carry an alpha channel for their see-through parts.
    bool overlay = path == "img/win_box.png" || path == "img/win_but_not_so_win_box.png" ||
                   path == "img/2x_card.png" || path == "img/black_card.png";
    if (overlay) expect(png[25] == 6, path + " has an alpha channel");
  }
  // Each bar's full picture has to match its empty one, since the game crops one over the other.
  expect(slurp(dir / "img/my_health_full.png") != slurp(dir / "img/my_health_no.png"), "bar pictures differ");

  expect(byId.count("img/font.ttf") && byId["img/font.ttf"].type == "FONT", "font listed as FONT");
  std::string font = slurp(dir / "img/font.ttf");
  // A TrueType file begins with the version word 0x00010000.
  expect(font.size() > 12 && font.compare(0, 4, std::string("\0\1\0\0", 4)) == 0, "font is a TrueType file");
  expect(fs::is_regular_file(dir / "img/font-licence.txt"), "font licence travels with the font");

  expect(byId.count("dialog") && byId["dialog"].type == "SOUND", "dialog listed as SOUND");
  expect(byId.count("soundTheme") && byId["soundTheme"].type == "MUSIC", "soundTheme listed as MUSIC");
  // The WAV checks below look up both records' paths, so they stop here if either record is
  // missing.
  if (!byId.count("dialog") || !byId.count("soundTheme")) return;

  std::string clickBytes = slurp(dir / byId["dialog"].path);
  Wav click = readWav(clickBytes);
  expect(click.bits == 16 && click.rate == 44100, "dialog is 16-bit PCM at 44.1 kHz");
  // 0.2 s at 44100 Hz is 8820 frames.
  expect(click.frames > 0 && click.frames < std::size_t(0.2 * 44100), "dialog is shorter than 0.2 s");

  std::string themeBytes = slurp(dir / byId["soundTheme"].path);
  Wav theme = readWav(themeBytes);
  expect(theme.bits == 16 && theme.rate == 44100, "theme is 16-bit PCM at 44.1 kHz");
  double seconds = double(theme.frames) / 44100.0;
  // 15 to 40 s covers 661500 to 1764000 frames.
  expect(seconds >= 15 && seconds <= 40, "theme lasts 15-40 s, lasts " + std::to_string(seconds));
  // The wrap from the last frame to the first may jump at most a quarter of the largest step
  // inside the theme. If the biggest step is 8000, the first and last samples may differ by at
  // most 2000 on each channel.
  if (theme.frames > 2 && theme.channels > 0) {
    // Seamless loop: the step from the last frame to the first is no bigger than the music's own steps.
    std::size_t stride = std::size_t(theme.channels) * 2;
    long biggestStep = 0;
    for (std::size_t f = 1; f < theme.frames; ++f)
      for (int ch = 0; ch < theme.channels; ++ch) {
        long a = le16s(themeBytes, theme.dataAt + (f - 1) * stride + std::size_t(ch) * 2);
        long b = le16s(themeBytes, theme.dataAt + f * stride + std::size_t(ch) * 2);
        biggestStep = std::max(biggestStep, std::labs(b - a));
      }
    for (int ch = 0; ch < theme.channels; ++ch) {
      long first = le16s(themeBytes, theme.dataAt + std::size_t(ch) * 2);
      long last = le16s(themeBytes, theme.dataAt + (theme.frames - 1) * stride + std::size_t(ch) * 2);
      expect(std::labs(first - last) <= biggestStep / 4,
             "theme wraps without a jump on channel " + std::to_string(ch));
    }
  }
}

// Compares in both directions by relative path: the first pass checks that B has each of A's files
// with equal bytes, and the second catches files that exist only in B.
void compareFolders(const fs::path& a, const fs::path& b) {
  std::size_t files = 0;
  for (const auto& e : fs::recursive_directory_iterator(a)) {
    if (!e.is_regular_file()) continue;
    ++files;
    fs::path rel = fs::relative(e.path(), a);
    expect(fs::is_regular_file(b / rel) && slurp(e.path()) == slurp(b / rel),
           "second run wrote the same bytes: " + rel.string());
  }
  for (const auto& e : fs::recursive_directory_iterator(b))
    if (e.is_regular_file()) expect(fs::exists(a / fs::relative(e.path(), b)), "no extra file in second run");
  expect(files > 0, "first folder holds files");
}

}  // namespace

// Exit status is 2 for bad usage, 1 if any check failed, and 0 otherwise.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: korvel_assets_check GAME_DIR [SECOND_RUN_DIR]\n";
    return 2;
  }
  checkFolder(argv[1]);
  if (argc > 2) compareFolders(argv[1], argv[2]);
  if (failures) std::cerr << failures << " check(s) failed\n";
  return failures ? 1 : 0;
}
