// Serves pictures made in memory and fonts read from files, as the program's asset registry would.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "kit/AssetLibrary.hpp"
#include "kit/Assets.hpp"
#include "kit/display/BitmapData.hpp"
#include "kit/text/Font.hpp"

namespace testkit {

class PictureLibrary : public kit::AssetLibrary {
 public:
  // Becomes the facade's default library at the next asset request.
  static std::shared_ptr<PictureLibrary> install() {
    auto library = std::make_shared<PictureLibrary>();
    kit::Assets::setDefaultLibraryFactory([library] { return library; });
    return library;
  }

  std::map<std::string, std::shared_ptr<kit::display::BitmapData>> pictures;
  std::map<std::string, std::string> fontFiles;

  bool exists(const std::string& id, std::optional<kit::AssetType> type) override {
    const bool picture = pictures.count(id) > 0, font = fontFiles.count(id) > 0;
    if (!type) return picture || font;
    return (*type == kit::AssetType::IMAGE && picture) || (*type == kit::AssetType::FONT && font);
  }
  bool isLocal(const std::string&, std::optional<kit::AssetType>) override { return true; }
  std::shared_ptr<kit::display::BitmapData> getBitmapData(const std::string& id) override {
    const auto found = pictures.find(id);
    return found == pictures.end() ? nullptr : found->second;
  }
  std::shared_ptr<kit::text::Font> getFont(const std::string& id) override {
    const auto found = fontFiles.find(id);
    return found == fontFiles.end() ? nullptr : kit::text::Font::fromFile(found->second);
  }
};

// The build's machine set-up installs this face (and the game ships a copy of it).
inline constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace testkit
