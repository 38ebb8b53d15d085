// Checked, non-blocking opens on the system's file descriptors.
#include "kit/utils/RegularFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kit::utils {

namespace {

RegularFile::Refusal refusalFor(int error) {
  return error == ENOENT || error == ENOTDIR ? RegularFile::Refusal::Missing
                                             : RegularFile::Refusal::Unreadable;
}

}  // namespace

RegularFile::RegularFile(const std::string& path) {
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
    error_ = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    return;
  }
  // Non-blocking, so that a pipe put there since the look above cannot hold the open until a writer
  // comes; on a regular file the flag changes nothing.
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    error_ = errno;
    refusal_ = refusalFor(error_);
    return;
  }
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
}

RegularFile::~RegularFile() {
  if (fd_ >= 0) ::close(fd_);
}

long RegularFile::readSome(char* into, std::size_t count) {
  if (fd_ < 0) return -1;
  ssize_t got;
  do {
    got = ::read(fd_, into, count);
  } while (got < 0 && errno == EINTR);
  if (got < 0) error_ = errno;
  return long(got);
}

bool RegularFile::refuseLength() {
  error_ = EFBIG;
  return false;
}

}  // namespace kit::utils
