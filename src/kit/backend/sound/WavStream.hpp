// Music left in its WAV file: a descriptor of the file as it was checked, read by each playback's reader.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "kit/backend/Audio.hpp"
#include "kit/backend/sound/WavLayout.hpp"

namespace kit::utils {
class RegularFile;
}

namespace kit::backend {

// A sound left in its file, read through a descriptor of its own: the checked file's, so a name that has
// since become another file changes nothing, and a file renamed over or deleted plays on from the
// descriptor to its end. A file changed in place since the check (cut or rewritten) would give another
// sound's bytes under this one's format, or none: every read looks at its size and time of change before
// and after, and a change silences every playback of it for good. The time of the inode's own change is
// not looked at, since a rename or a deletion changes it and neither changes the samples.
class WavStream final : public Pcm::Stream, public std::enable_shared_from_this<WavStream> {
 public:
  // How the stream reads its descriptor: pread, or in a test one that changes the file in the middle of a
  // read.
  using ReadAt = ssize_t (*)(int descriptor, void* into, std::size_t count, off_t at);

  // A stream of `file`'s samples where `layout` finds them; none when the system refuses the descriptor
  // (too many open), with `error` set to its error number.
  static std::shared_ptr<WavStream> make(utils::RegularFile& file, WavLayout layout, int& error,
                                         ReadAt readAt = ::pread);

  WavStream(int descriptor, const struct stat& checked, WavLayout layout, ReadAt readAt);
  ~WavStream() override;
  WavStream(const WavStream&) = delete;
  WavStream& operator=(const WavStream&) = delete;

  std::unique_ptr<Pcm::Reader> open(std::uint64_t first) const override;

  // Reads `count` bytes of the file at `at`: false once the file is no longer as it was checked, and from
  // then on.
  bool read(std::uint64_t at, void* into, std::size_t count) const;

 private:
  bool unchanged() const;

  const int descriptor_;
  const struct stat checked_;
  const WavLayout layout_;
  const ReadAt readAt_;
  mutable std::atomic<bool> changed_{false};
};

}  // namespace kit::backend
