// File services straight on the operating system; every failure reaches the caller as an exception.
#include "gale2d/utils/GaleFilesystem.hpp"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "kit/utils/RegularFile.hpp"

namespace gale2d::utils {

namespace fs = std::filesystem;

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

[[noreturn]] void fail(int error, const std::string& what) {
  throw std::system_error(error, std::generic_category(), what);
}

}  // namespace

bool GaleFilesystem::exists(const std::string& path) {
  std::string p = path;
  while (!p.empty() && (p.back() == '/' || p.back() == '\\')) p.pop_back();
  // A path the system cannot even look at (no permission on a parent) does not exist for the caller.
  std::error_code ignored;
  return fs::exists(fs::path(p), ignored);
}

bool GaleFilesystem::remove(const std::string& path) {
  // Deleting a file, not a folder: an empty folder would otherwise go too.
  std::error_code error;
  const auto status = fs::symlink_status(path, error);
  if (error) fail(error.value(), "Could not delete file:" + path);
  if (fs::is_directory(status)) fail(EISDIR, "Could not delete file:" + path);
  if (!fs::remove(path, error) || error)
    fail(error ? error.value() : ENOENT, "Could not delete file:" + path);
  return !exists(path);
}

std::string GaleFilesystem::read(const std::string& path, std::int32_t) {
  if (!exists(path)) return "File doesn't exist.";
  // A folder, pipe or device exists but holds no whole file: it cannot be read, and a pipe is not
  // waited on nor a device read without end.
  kit::utils::RegularFile file(path);
  if (!file.isOpen()) fail(file.error(), "Could not read file:" + path);
  std::string content;
  if (!file.readAll(content)) fail(file.error(), "Could not read file:" + path);
  return content;
}

bool GaleFilesystem::write(const std::string& path, const std::string& data, std::int32_t) {
  errno = 0;
  FilePtr file(std::fopen(path.c_str(), "wbe"));  // closed on exec, as every descriptor the program opens
  if (!file) fail(errno ? errno : EIO, "Could not write file:" + path);
  if (std::fwrite(data.data(), 1, data.size(), file.get()) != data.size())
    fail(errno ? errno : EIO, "Could not write file:" + path);
  // The data is only on disk once the stream is closed; a failing close is a failing write.
  errno = 0;
  if (std::fclose(file.release()) != 0) fail(errno ? errno : EIO, "Could not write file:" + path);
  return true;
}

bool GaleFilesystem::createDirectory(const std::string& path) {
  fs::path level;
  for (const fs::path& part : fs::path(path)) {
    if (part.empty()) continue;  // the empty name after a trailing separator
    level /= part;
    // A level that is there already, whatever its kind, is passed by: the error then names the first
    // level that could not be made, not one that was never missing.
    std::error_code error;
    if (fs::exists(level, error)) continue;
    fs::create_directory(level, error);
    if (error) fail(error.value(), "Could not create directory:" + level.string());
  }
  return exists(path);
}

bool GaleFilesystem::isDirectory(const std::string& path) { return fs::is_directory(path); }

std::chrono::system_clock::time_point GaleFilesystem::getLastModified(const std::string& path) {
  const auto written = fs::last_write_time(path);
  return std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      std::chrono::file_clock::to_sys(written));
}

}  // namespace gale2d::utils
