// The empty library's answers and the synchronous loads shared by every library.
#include "kit/AssetLibrary.hpp"

#include "kit/display/BitmapData.hpp"
#include "kit/media/Sound.hpp"
#include "kit/text/Font.hpp"
#include "kit/utils/ByteArray.hpp"

namespace kit {

// The base answers as if it held no asset; subclasses override these, and the load functions below
// reach their answers through the virtual gets.
bool AssetLibrary::exists(const std::string&, std::optional<AssetType>) { return false; }
bool AssetLibrary::isLocal(const std::string&, std::optional<AssetType>) { return false; }
std::optional<std::string> AssetLibrary::getPath(const std::string&) { return std::nullopt; }

std::shared_ptr<display::BitmapData> AssetLibrary::getBitmapData(const std::string&) { return nullptr; }
std::shared_ptr<utils::ByteArray> AssetLibrary::getBytes(const std::string&) { return nullptr; }
std::shared_ptr<text::Font> AssetLibrary::getFont(const std::string&) { return nullptr; }
std::shared_ptr<media::Sound> AssetLibrary::getMusic(const std::string&) { return nullptr; }
std::shared_ptr<media::Sound> AssetLibrary::getSound(const std::string&) { return nullptr; }
std::optional<std::string> AssetLibrary::getText(const std::string&) { return std::nullopt; }

void AssetLibrary::loadBitmapData(const std::string& id,
                                  const std::function<void(std::shared_ptr<display::BitmapData>)>& handler) {
  // The handler runs before loadBitmapData returns, once, on the caller's thread, with whatever
  // the get gave, none included.
  handler(getBitmapData(id));
}

void AssetLibrary::loadBytes(const std::string& id,
                             const std::function<void(std::shared_ptr<utils::ByteArray>)>& handler) {
  handler(getBytes(id));
}

void AssetLibrary::loadFont(const std::string& id,
                            const std::function<void(std::shared_ptr<text::Font>)>& handler) {
  handler(getFont(id));
}

void AssetLibrary::loadMusic(const std::string& id,
                             const std::function<void(std::shared_ptr<media::Sound>)>& handler) {
  handler(getMusic(id));
}

void AssetLibrary::loadSound(const std::string& id,
                             const std::function<void(std::shared_ptr<media::Sound>)>& handler) {
  handler(getSound(id));
}

void AssetLibrary::loadText(const std::string& id,
                            const std::function<void(std::optional<std::string>)>& handler) {
  // Text is read through loadBytes, not getText, so a library must serve the bytes for loadText to
  // find anything. Capturing handler by reference holds only because loadBytes runs the callback
  // before returning.
  loadBytes(id, [&handler](const std::shared_ptr<utils::ByteArray>& bytes) {
    if (!bytes) {
      handler(std::nullopt);
      return;
    }
    // Rewound first, so that the whole array is read even after earlier reads moved its position;
    // missing bytes give none rather than empty text.
    bytes->position = 0;
    handler(bytes->readUTFBytes(bytes->length()));
  });
}

}  // namespace kit
