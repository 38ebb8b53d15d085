// What every back end shares.
#include "kit/backend/Backend.hpp"

#include <filesystem>
#include <system_error>

namespace kit::backend {

std::string Backend::executablePath() {
  std::error_code ec;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : path.string();
}

}  // namespace kit::backend
