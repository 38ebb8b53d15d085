// One asset as a manifest lists it: the identifier the game asks for, the file, and its kind.
#pragma once

#include <optional>
#include <string>

#include "kit/AssetType.hpp"

namespace kit {

// A field the manifest leaves out (or gives as no value) stays empty.
struct AssetData {
  std::optional<std::string> id;
  std::optional<std::string> path;
  std::optional<AssetType> type;
};

}  // namespace kit
