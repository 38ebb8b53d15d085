// A private working folder for a fuzz target: each input is written to a file in it before a loader reads it.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

// Made once per process on a memory-backed folder when there is one, so writing an input costs no disk.
inline const std::filesystem::path& folder() {
  static const std::filesystem::path made = [] {
    std::error_code ignored;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ignored)
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    std::string pattern = (base / "korvel-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    std::filesystem::path path(pattern);
    std::atexit([] {
      static std::error_code failed;
      std::filesystem::remove_all(folder(), failed);
    });
    return path;
  }();
  return made;
}

// Replaces the file `name` in the folder with `size` bytes of `data` and answers its full path.
inline std::string writeInput(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const std::string path = (folder() / name).string();
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, out) != size) std::abort();
  std::fclose(out);
  return path;
}

}  // namespace fuzz
