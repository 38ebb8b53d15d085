// A private working folder for a fuzz target: each input is written to a file in it before a loader reads it.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

// Made once per process in $TMPDIR when it is set, else on a memory-backed folder when there is one, so
// writing an input costs no disk. A run that ends in a finding leaves its folder behind: whoever runs the
// fuzzers points TMPDIR at a folder of their own and removes it afterwards.
inline const std::filesystem::path& folder() {
  // Never destroyed, so that the clean-up at exit, registered while it is made, still finds it.
  static const std::filesystem::path& made = *[] {
    std::error_code ignored;
    const char* tmpdir = std::getenv("TMPDIR");
    std::filesystem::path base = tmpdir && *tmpdir ? std::filesystem::path(tmpdir)
                                 : std::filesystem::is_directory("/dev/shm", ignored)
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    std::string pattern = (base / "korvel-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    std::atexit([] {
      static std::error_code failed;
      std::filesystem::remove_all(folder(), failed);
    });
    return new std::filesystem::path(pattern);
  }();
  return made;
}

// Mutation grows an input by bytes, so the files that break a loader only by their size (megabytes of
// samples) lie far beyond reach. An input therefore declares a size instead: its first four bytes, read
// little-endian, count zero bytes that follow the rest of it on disk. Below 32 MiB, so one run stays
// within the fuzzer's memory limit on the file alone.
constexpr std::size_t kMaxZeros = std::size_t(1) << 25;

struct Declared {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t zeros = 0;
};

inline Declared readDeclaredZeros(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return {data + size, 0, 0};
  const std::uint32_t count = std::uint32_t(data[0]) | std::uint32_t(data[1]) << 8 |
                              std::uint32_t(data[2]) << 16 | std::uint32_t(data[3]) << 24;
  return {data + 4, size - 4, count & (kMaxZeros - 1)};
}

// Writes `size` bytes of `data` followed by `zeros` zero bytes to `path`, replacing any file there. The
// zeros are a hole in the file: they cost no writing and, on a memory folder, no memory until read.
inline bool writeFile(const std::string& path, const std::uint8_t* data, std::size_t size,
                      std::size_t zeros) {
  const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0644);
  if (out < 0) return false;
  bool written = true;
  for (std::size_t done = 0; written && done < size;) {
    const ssize_t wrote = ::write(out, data + done, size - done);
    written = wrote > 0;
    if (written) done += std::size_t(wrote);
  }
  if (written && zeros > 0) written = ::ftruncate(out, off_t(size + zeros)) == 0;
  ::close(out);
  return written;
}

// Replaces the file `name` in the folder with the given bytes and zeros and answers its full path.
inline std::string writeInput(const std::string& name, const std::uint8_t* data, std::size_t size,
                              std::size_t zeros = 0) {
  const std::string path = (folder() / name).string();
  if (!writeFile(path, data, size, zeros)) std::abort();
  return path;
}

}  // namespace fuzz
