// The asset registry: the manifest's records, and their assets served by identifier through the kit's
// loaders.
#include "DefaultAssetLibrary.hpp"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

#include "Manifest.hpp"
#include "kit/Lib.hpp"
#include "kit/backend/Audio.hpp"
#include "kit/display/BitmapData.hpp"
#include "kit/media/Sound.hpp"
#include "kit/text/Font.hpp"
#include "kit/utils/ByteArray.hpp"
#include "kit/utils/RegularFile.hpp"
#include "kit/utils/ShownName.hpp"

using kit::AssetType;

namespace {

Manifest::Text registeredPath(const std::string& id) {
  const auto found = DefaultAssetLibrary::path.find(id);
  return found == DefaultAssetLibrary::path.end() ? nullptr : found->second;
}

bool isSound(AssetType t) { return t == AssetType::SOUND || t == AssetType::MUSIC; }

// Why an asset within its own limits is refused.
constexpr std::string_view kPastCeiling = "the assets held would pass their memory ceiling";

std::string refusalReason(const kit::utils::RegularFile& file) {
  using Refusal = kit::utils::RegularFile::Refusal;
  switch (file.refusal()) {
    case Refusal::NulInPath:
      return "its path holds a NUL byte";
    case Refusal::Missing:
      return "no such file";
    case Refusal::NotRegular:
      return "not a regular file";
    default:
      return "cannot be opened (" + std::generic_category().message(file.error()) + ")";
  }
}

// The manifest's text, read whole; a manifest that cannot be read throws why.
std::string readManifest() {
  kit::utils::RegularFile file("manifest");
  if (!file.isOpen()) throw Manifest::Error(refusalReason(file));
  std::string text;
  if (!file.readAll(text, DefaultAssetLibrary::kMaxManifestBytes)) {
    if (file.error() == EFBIG)
      throw Manifest::Error("longer than " + std::to_string(DefaultAssetLibrary::kMaxManifestBytes) +
                            " bytes");
    throw Manifest::Error("cannot be read (" + std::generic_category().message(file.error()) + ")");
  }
  return text;
}

// The warning, then why.
void warn(std::string_view why) {
  kit::Lib::trace("Warning: Could not load asset manifest");
  kit::Lib::trace("Manifest: " + std::string(why));
}

}  // namespace

DefaultAssetLibrary::DefaultAssetLibrary() {
  try {
    // Text is held as UTF-8, so the file's bytes are its text as they stand.
    const std::string text = readManifest();
    if (text.empty()) return;

    // Parsed whole first: a text that does not parse registers nothing.
    const Manifest manifest = Manifest::parse(text, kMaxRegistryBytes);
    registryBytes_ = manifest.bytes;
    for (const Manifest::Record& record : manifest.records) {
      path[*record.id] = record.path;
      type[*record.id] = record.type;
    }
    if (manifest.endsEarly)
      throw Manifest::Error("the entry at offset " + std::to_string(manifest.endsAt) +
                            " is no asset record; those before it are registered");
  } catch (const Manifest::Error& error) {
    warn(error.what());
  } catch (const std::exception& error) {
    warn(std::string("cannot be read (") + error.what() + ")");
  } catch (...) {
    warn("cannot be read");
  }
}

bool DefaultAssetLibrary::exists(const std::string& id, std::optional<AssetType> requested) {
  const auto found = type.find(id);
  if (found == type.end() || !found->second) return false;
  const AssetType registered = *found->second;
  if (requested == registered) return true;
  if (requested && isSound(*requested) && isSound(registered)) return true;
  return !requested || *requested == AssetType::BINARY;
}

bool DefaultAssetLibrary::isLocal(const std::string&, std::optional<AssetType>) { return true; }

std::optional<std::string> DefaultAssetLibrary::getPath(const std::string& id) {
  const Manifest::Text file = registeredPath(id);
  return file ? std::optional(*file) : std::nullopt;
}

void DefaultAssetLibrary::reportOnce(const std::string& file, std::string_view why) {
  if (!reported_.insert(file).second) return;
  kit::Lib::trace("Could not load asset file \"" + kit::utils::shownName(file) + "\": " + std::string(why));
}

template <typename T, typename Load>
std::shared_ptr<T> DefaultAssetLibrary::loadFile(const std::string& id, Load load) {
  const Manifest::Text file = registeredPath(id);
  if (!file) return nullptr;
  // Only a regular file, under its whole name, is opened, and the loader reads that very file: opened
  // by name again, it could by then be a pipe whose open waits for a writer, or another file.
  kit::utils::RegularFile opened(*file);
  if (!opened.isOpen()) {
    reportOnce(*file, refusalReason(opened));
    return nullptr;
  }
  // The loaders give no reason: a broken file, one cut short and one past a decoder's limits all give none.
  std::string why = "corrupt, truncated or too large";
  std::shared_ptr<T> made = load(opened, why);
  if (!made) reportOnce(*file, why);
  return made;
}

std::size_t DefaultAssetLibrary::room() {
  std::erase_if(handedOut_, [](const HandedOut& held) { return held.asset.expired(); });
  // Music takes its share only as it is streamed: the rings and readers the engine holds for it.
  std::size_t held = registryBytes_ + kit::backend::streamingBytes();
  for (const HandedOut& asset : handedOut_) held += asset.bytes;
  return kMaxAssetBytes - std::min(kMaxAssetBytes, held);
}

std::shared_ptr<kit::display::BitmapData> DefaultAssetLibrary::getBitmapData(const std::string& id) {
  using kit::display::BitmapData;
  return loadFile<BitmapData>(id, [this](kit::utils::RegularFile& file, std::string& why) {
    const std::size_t room = this->room();
    auto bitmap = BitmapData::load(file, std::int64_t(room / 4));
    if (bitmap) {
      handedOut_.push_back({bitmap, std::size_t(bitmap->width()) * std::size_t(bitmap->height()) * 4});
      return bitmap;
    }
    // Refused for the room left, or for itself: only the header tells which.
    if (const auto pixels = BitmapData::loadablePixels(file); pixels && std::size_t(*pixels) * 4 > room)
      why = kPastCeiling;
    return bitmap;
  });
}

std::shared_ptr<kit::utils::ByteArray> DefaultAssetLibrary::getBytes(const std::string& id) {
  return loadFile<kit::utils::ByteArray>(
      id, [](kit::utils::RegularFile& file, std::string&) { return kit::utils::ByteArray::readFile(file); });
}

std::shared_ptr<kit::text::Font> DefaultAssetLibrary::getFont(const std::string& id) {
  using kit::text::Font;
  return loadFile<Font>(id, [this](kit::utils::RegularFile& file, std::string& why) {
    std::size_t asked = 0;
    auto font = Font::fromFile(std::move(file), std::min(room(), Font::kMaxBytes), &asked);
    if (font) {
      handedOut_.push_back({font->memory(), font->heldBytes()});
      return font;
    }
    // Refused for memory: for more than any font may take, or for the room left.
    if (asked > Font::kMaxBytes)
      why = "needs more memory than the " + std::to_string(Font::kMaxBytes >> 20) + " MB a font may take";
    else if (asked > 0)
      why = kPastCeiling;
    return font;
  });
}

std::shared_ptr<kit::media::Sound> DefaultAssetLibrary::loadSound(const std::string& id, bool streaming) {
  using kit::media::Sound;
  return loadFile<Sound>(id, [this, streaming](kit::utils::RegularFile& file, std::string& why) {
    const std::size_t room = this->room();
    auto sound = std::make_shared<Sound>(file, streaming, room);
    if (sound->loaded()) {
      if (sound->heldBytes() > 0) handedOut_.push_back({sound, sound->heldBytes()});
      return sound;
    }
    // Refused for want of a descriptor or memory, which the system says; or for its length, for the room
    // left, or for itself, which only the header tells.
    if (const int error = sound->refusedFor(); error != 0) {
      why = std::generic_category().message(error);
      return std::shared_ptr<Sound>();
    }
    constexpr int longest = kit::backend::kMaxSoundSeconds;
    if (const auto measured = Sound::measure(file)) {
      if (measured->lengthMs > longest * 1000.0)
        why = "longer than the " + std::to_string(longest) + " seconds a sound may last";
      else if (measured->decodedBytes > room)
        why = kPastCeiling;
    }
    return std::shared_ptr<Sound>();
  });
}

std::shared_ptr<kit::media::Sound> DefaultAssetLibrary::getMusic(const std::string& id) {
  return loadSound(id, true);
}

std::shared_ptr<kit::media::Sound> DefaultAssetLibrary::getSound(const std::string& id) {
  const auto found = type.find(id);
  return loadSound(id, found != type.end() && found->second == AssetType::MUSIC);
}

std::optional<std::string> DefaultAssetLibrary::getText(const std::string& id) {
  const auto bytes = getBytes(id);
  if (!bytes) return std::nullopt;
  return bytes->readUTFBytes(bytes->length());
}
