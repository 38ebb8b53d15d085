// The kinds of asset a library can serve, in their fixed order (the order is part of the manifest format).
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace kit {

enum class AssetType { BINARY, FONT, IMAGE, MOVIE_CLIP, MUSIC, SOUND, TEMPLATE, TEXT };

inline constexpr std::array<std::string_view, 8> assetTypeNames = {
    "BINARY", "FONT", "IMAGE", "MOVIE_CLIP", "MUSIC", "SOUND", "TEMPLATE", "TEXT"};

inline constexpr std::string_view assetTypeName(AssetType type) { return assetTypeNames[int(type)]; }

inline constexpr std::optional<AssetType> assetTypeByName(std::string_view name) {
  for (std::size_t i = 0; i < assetTypeNames.size(); ++i)
    if (assetTypeNames[i] == name) return AssetType(i);
  return std::nullopt;
}

}  // namespace kit
