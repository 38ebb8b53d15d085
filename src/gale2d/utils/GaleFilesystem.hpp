// The file-system module: whole-file reads and writes and path queries, straight on the operating system.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace gale2d::utils {

// Paths go to the operating system unchanged (relative ones from the working directory). A failing
// service throws (std::system_error or std::filesystem::filesystem_error) and nothing here catches it.
class GaleFilesystem {
 public:
  GaleFilesystem() { init(); }
  virtual ~GaleFilesystem() = default;

  virtual void init() {}
  // Trailing "/" and "\" are ignored, so a folder may be named either way.
  virtual bool exists(const std::string& path);
  // Deletes the file, then answers whether it is gone.
  virtual bool remove(const std::string& path);
  // The whole file, bytes unchanged; "File doesn't exist." when there is nothing at the path. Anything
  // there but a regular file (a folder, pipe or device) throws without being read.
  virtual std::string read(const std::string& path, std::int32_t size = -1);
  // Replaces the file's whole content with `data`; answers true or throws.
  virtual bool write(const std::string& path, const std::string& data, std::int32_t size = -1);
  // Creates the directory and every missing parent, then answers whether the path exists.
  virtual bool createDirectory(const std::string& path);
  virtual bool isDirectory(const std::string& path);
  virtual std::chrono::system_clock::time_point getLastModified(const std::string& path);
};

}  // namespace gale2d::utils
