// A streamed sound's descriptor, checked around every read.
#include "kit/backend/sound/WavStream.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "kit/backend/sound/WavReader.hpp"
#include "kit/utils/RegularFile.hpp"

namespace kit::backend {

std::shared_ptr<WavStream> WavStream::make(utils::RegularFile& file, WavLayout layout, int& error,
                                           ReadAt readAt) {
  struct stat checked {};
  if (::fstat(file.descriptor(), &checked) != 0) {
    error = errno;
    return nullptr;
  }
  // Its own descriptor, for playbacks long after the loader let the checked file go; never inherited by a
  // program the game starts.
  const int own = ::fcntl(file.descriptor(), F_DUPFD_CLOEXEC, 0);
  if (own < 0) {
    error = errno;
    return nullptr;
  }
  return std::make_shared<WavStream>(own, checked, std::move(layout), readAt);
}

WavStream::WavStream(int descriptor, const struct stat& checked, WavLayout layout, ReadAt readAt)
    : descriptor_(descriptor), checked_(checked), layout_(std::move(layout)), readAt_(readAt) {}

WavStream::~WavStream() { ::close(descriptor_); }

std::unique_ptr<Pcm::Reader> WavStream::open(std::uint64_t first) const {
  auto self = shared_from_this();
  return std::make_unique<WavReader>(
      [self](std::uint64_t at, void* into, std::size_t count) { return self->read(at, into, count); },
      layout_, first, WavReader::kStreamSliceBytes);
}

bool WavStream::unchanged() const {
  struct stat now {};
  const bool same = ::fstat(descriptor_, &now) == 0 && now.st_size == checked_.st_size &&
                    now.st_mtim.tv_sec == checked_.st_mtim.tv_sec &&
                    now.st_mtim.tv_nsec == checked_.st_mtim.tv_nsec;
  if (!same) changed_ = true;
  return same;
}

bool WavStream::read(std::uint64_t at, void* into, std::size_t count) const {
  if (changed_ || !unchanged()) return false;
  auto* out = static_cast<std::uint8_t*>(into);
  for (std::size_t done = 0; done < count;) {
    const ssize_t got = readAt_(descriptor_, out + done, count - done, off_t(at + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      changed_ = true;
      return false;
    }
    done += std::size_t(got);
  }
  // Changed while it was read: what came may be the new file's.
  return unchanged();
}

}  // namespace kit::backend
