// Whole-file reading and UTF-8 text out of a byte array.
#include "kit/utils/ByteArray.hpp"

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace kit::utils {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::shared_ptr<ByteArray> ByteArray::readFile(const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return nullptr;
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[1 << 16];
  for (;;) {
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
    bytes.insert(bytes.end(), chunk, chunk + got);
    if (got < sizeof chunk) break;
  }
  // A folder opens but cannot be read; half a file is no file.
  if (std::ferror(file.get())) return nullptr;
  return std::make_shared<ByteArray>(std::move(bytes));
}

std::string ByteArray::readUTFBytes(std::size_t count) {
  if (position > bytes_.size() || count > bytes_.size() - position)
    throw std::out_of_range("ByteArray::readUTFBytes past the end");
  // Text is held as UTF-8, so decoding keeps the bytes as they are.
  std::string text(bytes_.begin() + std::ptrdiff_t(position),
                   bytes_.begin() + std::ptrdiff_t(position + count));
  position += count;
  return text;
}

}  // namespace kit::utils
