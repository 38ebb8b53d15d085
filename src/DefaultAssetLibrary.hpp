// The program's asset registry: where each asset lies on disk and what kind it is, read from "manifest".
#pragma once

#include <map>
#include <optional>
#include <string>

#include "kit/AssetLibrary.hpp"

class DefaultAssetLibrary : public kit::AssetLibrary {
 public:
  // Reads "manifest" from the working directory. Never fails: a manifest that cannot be used writes
  // "Warning: Could not load asset manifest" and leaves registered whatever was registered before.
  DefaultAssetLibrary();

  // Identifier to class of an asset compiled into the program; none is, so it stays empty.
  inline static std::map<std::string, std::string> className;
  // Identifier to file path (none for a record without a path).
  inline static std::map<std::string, std::optional<std::string>> path;
  // Identifier to asset type (none for a record without a type, which then exists as nothing).
  inline static std::map<std::string, std::optional<kit::AssetType>> type;
  // Forgets every registration, so that the next registry reads its manifest into an empty table.
  static void reset() {
    className.clear();
    path.clear();
    type.clear();
  }

  bool exists(const std::string& id, std::optional<kit::AssetType> requested) override;
  bool isLocal(const std::string& id, std::optional<kit::AssetType> requested) override;
  std::optional<std::string> getPath(const std::string& id) override;

  // Each get loads the file anew; keeping objects is the facade's business.
  std::shared_ptr<kit::display::BitmapData> getBitmapData(const std::string& id) override;
  std::shared_ptr<kit::utils::ByteArray> getBytes(const std::string& id) override;
  std::shared_ptr<kit::text::Font> getFont(const std::string& id) override;
  std::shared_ptr<kit::media::Sound> getMusic(const std::string& id) override;
  // Streamed only when the identifier is registered as MUSIC.
  std::shared_ptr<kit::media::Sound> getSound(const std::string& id) override;
  std::optional<std::string> getText(const std::string& id) override;
};
