// Whole-file reading and UTF-8 text out of a byte array.
#include "kit/utils/ByteArray.hpp"

#include <memory>
#include <stdexcept>

#include "kit/utils/RegularFile.hpp"

namespace kit::utils {

std::shared_ptr<ByteArray> ByteArray::readFile(const std::string& path, std::size_t maxLength) {
  RegularFile file(path);
  return readFile(file, maxLength);
}

std::shared_ptr<ByteArray> ByteArray::readFile(RegularFile& file, std::size_t maxLength) {
  if (!file.isOpen()) return nullptr;
  std::vector<std::uint8_t> bytes;
  // Half a file is no file.
  if (!file.readAll(bytes, maxLength)) return nullptr;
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
