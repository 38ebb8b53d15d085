// Where a resource lives: for this program, a path relative to the working directory.
#pragma once

#include <string>

namespace kit::net {

struct URLRequest {
  explicit URLRequest(std::string url) : url(std::move(url)) {}
  std::string url;
};

}  // namespace kit::net
