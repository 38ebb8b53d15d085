// Checked, non-blocking opens on the system's file descriptors.
#include "kit/utils/RegularFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace kit::utils {

namespace {

// Only ENOENT and ENOTDIR count as a missing file; any other error, such as a denied permission,
// is reported as unreadable.
RegularFile::Refusal refusalFor(int error) {
  return error == ENOENT || error == ENOTDIR ? RegularFile::Refusal::Missing
                                             : RegularFile::Refusal::Unreadable;
}

}  // namespace

RegularFile::RegularFile(const std::string& path) : path_(path) {
  // Checked before stat, since c_str() would end the name at the NUL and another file could be
  // looked at.
  if (path.find('\0') != std::string::npos) {
    refusal_ = Refusal::NulInPath;
    error_ = EINVAL;
    return;
  }
  struct stat status {};
  // Looked at first, so that no device is even opened.
  if (::stat(path.c_str(), &status) != 0) {
    error_ = errno;
    refusal_ = refusalFor(error_);
    return;
  }
  if (!S_ISREG(status.st_mode)) {
    refusal_ = Refusal::NotRegular;
    // A folder reports EISDIR; a pipe, device or socket reports EINVAL.
    error_ = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    return;
  }
  // Non-blocking, so that a pipe put there since the look above cannot hold the open until a writer
  // comes; on a regular file the flag changes nothing.
  int fd;
  // Retried while a signal interrupts the open.
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    error_ = errno;
    refusal_ = refusalFor(error_);
    return;
  }
  // The second look runs on the descriptor itself, so a file swapped in after stat is caught; the
  // descriptor is closed on each refusal.
  if (::fstat(fd, &status) != 0) {
    error_ = errno;
    refusal_ = Refusal::Unreadable;
    ::close(fd);
    return;
  }
  if (!S_ISREG(status.st_mode)) {
    error_ = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    refusal_ = Refusal::NotRegular;
    ::close(fd);
    return;
  }
  fd_ = fd;
  // The size comes from the descriptor's fstat, not from the first look at the name.
  size_ = std::uint64_t(status.st_size);
  // Reached only by a file that passed every check.
  if (afterChecks) afterChecks(path_);
}

RegularFile::~RegularFile() {
  if (fd_ >= 0) ::close(fd_);
}

// The moved-from object keeps its refusal and error but holds no descriptor and reports size 0.
RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      refusal_(other.refusal_),
      error_(other.error_),
      path_(std::move(other.path_)),
      size_(std::exchange(other.size_, 0)) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
  if (this != &other) {
    // The descriptor held so far is closed before the other's is taken.
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    refusal_ = other.refusal_;
    error_ = other.error_;
    path_ = std::move(other.path_);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

long RegularFile::read(void* into, std::size_t count) {
  if (fd_ < 0) return -1;
  ssize_t got;
  do {
    got = ::read(fd_, into, count);
  } while (got < 0 && errno == EINTR);
  // A successful read leaves error_ as it was.
  if (got < 0) error_ = errno;
  return long(got);
}

long RegularFile::readAt(std::uint64_t offset, void* into, std::size_t count) {
  if (fd_ < 0) return -1;
  auto* out = static_cast<char*>(into);
  std::size_t total = 0;
  while (total < count) {
    // Each call reads at offset plus what has already arrived, so a short read is continued where
    // it stopped.
    const ssize_t got = ::pread(fd_, out + total, count - total, off_t(offset + total));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error_ = errno;
      return -1;
    }
    // A zero read means the end, returning fewer than `count` bytes.
    if (got == 0) break;
    total += std::size_t(got);
  }
  return long(total);
}

bool RegularFile::refuseLength() {
  // Returns false so that readAll can refuse and return in one statement.
  error_ = EFBIG;
  return false;
}

}  // namespace kit::utils
