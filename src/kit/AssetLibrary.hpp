// A source of assets by identifier; the facade `kit::Assets` asks a library before it loads anything.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/AssetType.hpp"

namespace kit::display {
class BitmapData;
}
namespace kit::media {
class Sound;
}
namespace kit::text {
class Font;
}
namespace kit::utils {
class ByteArray;
}

namespace kit {

// The base answers as an empty library: nothing exists, nothing is local, every get answers none.
class AssetLibrary {
 public:
  AssetLibrary() = default;
  AssetLibrary(const AssetLibrary&) = delete;
  AssetLibrary& operator=(const AssetLibrary&) = delete;
  virtual ~AssetLibrary() = default;

  // `type` none asks whether the identifier is served at all.
  virtual bool exists(const std::string& id, std::optional<AssetType> type);
  virtual bool isLocal(const std::string& id, std::optional<AssetType> type);
  virtual std::optional<std::string> getPath(const std::string& id);

  virtual std::shared_ptr<display::BitmapData> getBitmapData(const std::string& id);
  virtual std::shared_ptr<utils::ByteArray> getBytes(const std::string& id);
  virtual std::shared_ptr<text::Font> getFont(const std::string& id);
  virtual std::shared_ptr<media::Sound> getMusic(const std::string& id);
  virtual std::shared_ptr<media::Sound> getSound(const std::string& id);
  virtual std::optional<std::string> getText(const std::string& id);

  // Every asset here is at hand, so each load hands the get's answer to `handler` before returning.
  void loadBitmapData(const std::string& id,
                      const std::function<void(std::shared_ptr<display::BitmapData>)>& handler);
  void loadBytes(const std::string& id,
                 const std::function<void(std::shared_ptr<utils::ByteArray>)>& handler);
  void loadFont(const std::string& id, const std::function<void(std::shared_ptr<text::Font>)>& handler);
  void loadMusic(const std::string& id, const std::function<void(std::shared_ptr<media::Sound>)>& handler);
  void loadSound(const std::string& id, const std::function<void(std::shared_ptr<media::Sound>)>& handler);
  void loadText(const std::string& id, const std::function<void(std::optional<std::string>)>& handler);
};

}  // namespace kit
