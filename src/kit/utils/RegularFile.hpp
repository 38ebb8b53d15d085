// Opening a file for reading only when it is a regular file, so that no pipe or device can stall a load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace kit::utils {

// A file opened for reading, or why it was not. A folder, named pipe, device or socket is never read:
// opening a pipe waits until someone writes to it, and a device such as /dev/zero never ends. The kind
// is looked at before opening and again on the opened descriptor, which catches a file swapped in
// between; the open itself cannot wait. A name holding a NUL byte is refused, since the system would
// take only the part before it.
//
// The loaders read through the object that was checked, never through the name again: a name opened a
// second time may by then be a pipe (whose open waits for a writer) or another file altogether.
class RegularFile {
 public:
  enum class Refusal { None, NulInPath, Missing, NotRegular, Unreadable };

  explicit RegularFile(const std::string& path);
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;
  // A loader that reads later (a font face reads its glyphs as they are drawn) takes the file along;
  // the one moved from is left closed.
  RegularFile(RegularFile&& other) noexcept;
  RegularFile& operator=(RegularFile&& other) noexcept;

  bool isOpen() const { return fd_ >= 0; }
  Refusal refusal() const { return refusal_; }
  // The system's error number for the refusal or for the last failed read.
  int error() const { return error_; }
  // The open descriptor, for a reader that keeps a duplicate of its own (music streamed as it plays);
  // -1 for a file not open.
  int descriptor() const { return fd_; }
  // The name it was opened by, for messages only.
  const std::string& path() const { return path_; }
  // Its length when it was opened; 0 for a file not open.
  std::uint64_t size() const { return size_; }

  // Reads up to `count` bytes from where the last read ended: bytes read, 0 at the end, -1 on failure
  // (error() tells which).
  long read(void* into, std::size_t count);
  // Reads `count` bytes at `offset`, fewer only at the end; -1 on failure. Leaves the position of
  // `read` alone, so that a header looked at again does not disturb a reading in progress.
  long readAt(std::uint64_t offset, void* into, std::size_t count);

  // Appends the rest of the file to `out`. False when a read fails or more than `maxLength` bytes
  // come (then error() is EFBIG); whatever was read stays in `out`.
  template <typename Bytes>
  bool readAll(Bytes& out, std::size_t maxLength = std::numeric_limits<std::size_t>::max()) {
    char chunk[1 << 16];
    std::size_t total = 0;
    for (;;) {
      // One byte past the allowed length is enough to tell that the file is longer.
      const std::size_t room = maxLength - total;
      const long got = read(chunk, room < sizeof chunk ? room + 1 : sizeof chunk);
      if (got < 0) return false;
      if (got == 0) return true;
      total += std::size_t(got);
      if (total > maxLength) return refuseLength();
      out.insert(out.end(), chunk, chunk + got);
    }
  }

  // For tests: called with the name of each file opened, once it has passed its checks. The moment
  // another program could put a pipe or another file under that name; a test does so here to show
  // that nothing opens the name again.
  static inline std::function<void(const std::string& path)> afterChecks;

 private:
  bool refuseLength();

  int fd_ = -1;
  Refusal refusal_ = Refusal::None;
  int error_ = 0;
  std::string path_;
  std::uint64_t size_ = 0;
};

}  // namespace kit::utils
