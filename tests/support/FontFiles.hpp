// TrueType files made from a real face with some of its tables changed, claiming more than they hold.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace testkit {

// The face the build's machine set-up installs, and the game ships a copy of.
inline constexpr const char* kDejaVuFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A face's bytes, to change and write out. Where a table is made to claim more than the file holds, the
// file is made that long by a hole, so that a claim of gigabytes takes no more room on disk than the face.
class FontFile {
 public:
  explicit FontFile(const std::string& font = kDejaVuFile) {
    std::ifstream in(font, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    length_ = bytes_.size();
  }

  // The table `tag` claims `length` bytes from where it begins.
  FontFile& claim(const std::string& tag, std::uint32_t length) {
    const std::size_t entry = entryOf(tag);
    put(entry + 12, length, 4);
    length_ = std::max(length_, std::uint64_t(get(entry + 8, 4)) + length);
    return *this;
  }
  // Sets the `size`-byte big-endian number at `at` within the table `tag`.
  FontFile& set(const std::string& tag, std::size_t at, std::uint32_t value, int size) {
    put(get(entryOf(tag) + 8, 4) + at, value, size);
    return *this;
  }
  // The `size`-byte big-endian number at `at` within the table `tag`.
  std::uint32_t number(const std::string& tag, std::size_t at, int size) const {
    return get(get(entryOf(tag) + 8, 4) + at, size);
  }
  // Answers the path it was written to.
  std::string write(const std::string& path) const {
    std::ofstream(path, std::ios::binary).write(bytes_.data(), std::streamsize(bytes_.size()));
    std::filesystem::resize_file(path, length_);
    return path;
  }

 private:
  std::size_t entryOf(const std::string& tag) const {
    for (std::size_t entry = 12; entry < 12 + 16 * std::size_t(get(4, 2)); entry += 16)
      if (bytes_.compare(entry, 4, tag) == 0) return entry;
    throw std::runtime_error("no table " + tag);
  }
  std::uint32_t get(std::size_t at, int size) const {
    std::uint32_t v = 0;
    for (int i = 0; i < size; ++i) v = v << 8 | std::uint8_t(bytes_.at(at + std::size_t(i)));
    return v;
  }
  void put(std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes_.at(at + std::size_t(i)) = char(value >> (8 * (size - 1 - i)));
  }

  std::string bytes_;
  std::uint64_t length_;
};

}  // namespace testkit
