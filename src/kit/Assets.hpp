// The asset facade: bitmaps, fonts, sounds, bytes and text by identifier, from the registered libraries.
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

class AssetLibrary;

// An identifier "name:rest" asks the library called `name` for "rest"; one without a colon asks the
// library "default". The default library is made by the program's factory at the first call of any of
// the functions below: the kit knows no library of its own. Each get asks the library `exists` with the
// get's type, then `isLocal`, then the get; a refused identifier writes a trace line and answers none.
// Bitmaps, fonts and sounds are cached by identifier (getSound and getMusic share one cache); bytes and
// text are read anew each time. A file that is listed but cannot be decoded answers none, uncached.
class Assets {
 public:
  using LibraryFactory = std::function<std::shared_ptr<AssetLibrary>()>;

  // The program's own library, created lazily and registered as "default".
  static void setDefaultLibraryFactory(LibraryFactory factory);

  static std::shared_ptr<display::BitmapData> getBitmapData(const std::string& id, bool useCache = true);
  static std::shared_ptr<utils::ByteArray> getBytes(const std::string& id);
  static std::shared_ptr<text::Font> getFont(const std::string& id, bool useCache = true);
  // A streamed sound, for long music.
  static std::shared_ptr<media::Sound> getMusic(const std::string& id, bool useCache = true);
  static std::shared_ptr<media::Sound> getSound(const std::string& id, bool useCache = true);
  static std::optional<std::string> getText(const std::string& id);
  static bool exists(const std::string& id, AssetType type = AssetType::BINARY);

  // Forgets the factory, the libraries and every cached object, so that a test starts from nothing.
  static void reset();
};

}  // namespace kit
