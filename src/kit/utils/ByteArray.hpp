// Bytes in memory with a read position: a whole file, read at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace kit::utils {

class RegularFile;

class ByteArray {
 public:
  ByteArray() = default;
  explicit ByteArray(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

  // The whole file at `path` (relative to the working directory), position 0. None when it cannot be
  // read, is no regular file (a pipe or device is never waited on) or holds more than `maxLength` bytes.
  static std::shared_ptr<ByteArray> readFile(const std::string& path,
                                             std::size_t maxLength = std::numeric_limits<std::size_t>::max());
  // The rest of a file already opened, on the same terms.
  static std::shared_ptr<ByteArray> readFile(RegularFile& file,
                                             std::size_t maxLength = std::numeric_limits<std::size_t>::max());

  std::size_t length() const { return bytes_.size(); }
  const std::vector<std::uint8_t>& data() const { return bytes_; }

  // `count` bytes from the position on, as UTF-8 text; moves the position past them. Throws
  // std::out_of_range, leaving the position where it was, when fewer bytes remain.
  std::string readUTFBytes(std::size_t count);

  // Where the next read starts.
  std::size_t position = 0;

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace kit::utils
