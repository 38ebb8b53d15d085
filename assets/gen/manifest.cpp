// Manifest serialisation: a list of kit.AssetData records, strings in long form the first time and by
// string-table reference after that.
#include "manifest.hpp"

#include <map>

namespace ag {
namespace {

// Only '%', '+' and bytes outside printable ASCII need escaping; everything else stands for itself.
std::string percentEncode(const std::string& s) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char ch : s) {
    if (ch == '%' || ch == '+' || ch < 0x21 || ch > 0x7E) {
      out += '%';
      out += hex[ch >> 4];
      out += hex[ch & 15];
    } else {
      out += char(ch);
    }
  }
  return out;
}

class Writer {
 public:
  void str(const std::string& s) {
    auto it = table_.find(s);
    if (it != table_.end()) {
      out_ += 'R' + std::to_string(it->second);
      return;
    }
    table_.emplace(s, int(table_.size()));
    std::string enc = percentEncode(s);
    out_ += 'y' + std::to_string(enc.size()) + ':' + enc;
  }
  void raw(const std::string& s) { out_ += s; }
  const std::string& text() const { return out_; }

 private:
  std::map<std::string, int> table_;
  std::string out_;
};

}  // namespace

std::string serialiseManifest(const std::vector<AssetRecord>& records) {
  Writer w;
  w.raw("a");
  for (const AssetRecord& r : records) {
    w.raw("c");
    w.str("kit.AssetData");
    w.str("id");
    w.str(r.id);
    w.str("path");
    w.str(r.path);
    w.str("type");
    w.raw("w");
    w.str("kit.AssetType");
    w.str(r.type);
    w.raw(":0g");
  }
  w.raw("h");
  return w.text();
}

}  // namespace ag
