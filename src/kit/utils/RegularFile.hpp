// Opening a file for reading only when it is a regular file, so that no pipe or device can stall a load.
#pragma once

#include <cstddef>
#include <limits>
#include <string>

namespace kit::utils {

// A file opened for reading, or why it was not. A folder, named pipe, device or socket is never read:
// opening a pipe waits until someone writes to it, and a device such as /dev/zero never ends. The kind
// is looked at before opening and again on the opened descriptor, which catches a file swapped in
// between; the open itself cannot wait. A name holding a NUL byte is refused, since the system would
// take only the part before it.
class RegularFile {
 public:
  enum class Refusal { None, NulInPath, Missing, NotRegular, Unreadable };

  explicit RegularFile(const std::string& path);
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  Refusal refusal() const { return refusal_; }
  // The system's error number for the refusal or for the last failed read.
  int error() const { return error_; }

  // Appends the rest of the file to `out`. False when a read fails or more than `maxLength` bytes
  // come (then error() is EFBIG); whatever was read stays in `out`.
  template <typename Bytes>
  bool readAll(Bytes& out, std::size_t maxLength = std::numeric_limits<std::size_t>::max()) {
    char chunk[1 << 16];
    std::size_t total = 0;
    for (;;) {
      // One byte past the allowed length is enough to tell that the file is longer.
      const std::size_t room = maxLength - total;
      const long got = readSome(chunk, room < sizeof chunk ? room + 1 : sizeof chunk);
      if (got < 0) return false;
      if (got == 0) return true;
      total += std::size_t(got);
      if (total > maxLength) return refuseLength();
      out.insert(out.end(), chunk, chunk + got);
    }
  }

 private:
  // Bytes read into `into`, 0 at the end, -1 on failure (error() tells which).
  long readSome(char* into, std::size_t count);
  bool refuseLength();

  int fd_ = -1;
  Refusal refusal_ = Refusal::None;
  int error_ = 0;
};

}  // namespace kit::utils
