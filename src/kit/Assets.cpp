// The facade's lazy default library, its request sequence and its caches.
#include "kit/Assets.hpp"

#include <map>

#include "kit/AssetLibrary.hpp"
#include "kit/Lib.hpp"
#include "kit/display/BitmapData.hpp"
#include "kit/media/Sound.hpp"
#include "kit/text/Font.hpp"
#include "kit/utils/ByteArray.hpp"
#include "kit/utils/ShownName.hpp"

namespace kit {

namespace {

// One record holds all facade state, so reset can replace it whole; the three caches map
// identifiers to the objects the libraries returned.
struct State {
  Assets::LibraryFactory factory;
  bool initialized = false;
  std::shared_ptr<AssetLibrary> defaultLibrary;
  std::map<std::string, std::shared_ptr<display::BitmapData>> bitmaps;
  std::map<std::string, std::shared_ptr<text::Font>> fonts;
  std::map<std::string, std::shared_ptr<media::Sound>> sounds;
};

// Created on the first call, so the facade needs no set-up before use.
State& state() {
  static State s;
  return s;
}

void initialize() {
  State& s = state();
  // Without a factory nothing is marked, so a factory set later is still used at the next call.
  if (s.initialized || !s.factory) return;
  // Marked first, so that a library whose constructor asks the facade does not build a second one.
  s.initialized = true;
  s.defaultLibrary = s.factory();
}

// The library an identifier names, and the name that library knows the asset by.
struct Located {
  AssetLibrary* library = nullptr;
  std::string symbol;
};

Located locate(const std::string& id) {
  const auto colon = id.find(':');
  if (colon == std::string::npos) return {state().defaultLibrary.get(), id};
  // Only the name default maps to a library; any other prefix gives none, so the asset is refused.
  // The split is at the first colon: "default:ui:a.png" asks for "ui:a.png".
  AssetLibrary* library = id.compare(0, colon, "default") == 0 ? state().defaultLibrary.get() : nullptr;
  return {library, id.substr(colon + 1)};
}

// The located library once it has agreed to serve `id` as `type`; no library after a refusal.
Located serve(const std::string& id, AssetType type) {
  Located located = locate(id);
  const std::string kind(assetTypeName(type));
  // With no factory there is no default library, so every identifier is refused here.
  if (!located.library || !located.library->exists(located.symbol, type)) {
    Lib::trace("There is no " + kind + " asset with the identifier \"" + utils::shownName(id) + "\"");
    return {};
  }
  if (!located.library->isLocal(located.symbol, type)) {
    Lib::trace("The " + kind + " asset \"" + utils::shownName(id) + "\" cannot be served at once");
    return {};
  }
  return located;
}

template <typename T, typename Get>
std::shared_ptr<T> cached(std::map<std::string, std::shared_ptr<T>>& cache, const std::string& id,
                          AssetType type, bool useCache, Get get) {
  initialize();
  if (useCache) {
    // A hit returns before serve, so a cached object is given back without exists or isLocal being
    // asked again.
    if (const auto hit = cache.find(id); hit != cache.end()) return hit->second;
  }
  const Located served = serve(id, type);
  if (!served.library) return nullptr;
  std::shared_ptr<T> made = get(*served.library, served.symbol);
  // A failed get is not cached, so the next call asks the library again; with useCache false the
  // cache is neither read nor written.
  if (made && useCache) cache[id] = made;
  return made;
}

}  // namespace

void Assets::setDefaultLibraryFactory(LibraryFactory factory) { state().factory = std::move(factory); }

std::shared_ptr<display::BitmapData> Assets::getBitmapData(const std::string& id, bool useCache) {
  return cached(
      state().bitmaps, id, AssetType::IMAGE, useCache,
      [](AssetLibrary& library, const std::string& symbol) { return library.getBitmapData(symbol); });
}

std::shared_ptr<text::Font> Assets::getFont(const std::string& id, bool useCache) {
  return cached(state().fonts, id, AssetType::FONT, useCache,
                [](AssetLibrary& library, const std::string& symbol) { return library.getFont(symbol); });
}

std::shared_ptr<media::Sound> Assets::getMusic(const std::string& id, bool useCache) {
  return cached(state().sounds, id, AssetType::MUSIC, useCache,
                [](AssetLibrary& library, const std::string& symbol) { return library.getMusic(symbol); });
}

std::shared_ptr<media::Sound> Assets::getSound(const std::string& id, bool useCache) {
  // Because of the shared cache, asking getSound for an identifier first loaded by getMusic
  // returns that streamed sound without asking the library.
  return cached(state().sounds, id, AssetType::SOUND, useCache,
                [](AssetLibrary& library, const std::string& symbol) { return library.getSound(symbol); });
}

std::shared_ptr<utils::ByteArray> Assets::getBytes(const std::string& id) {
  initialize();
  const Located served = serve(id, AssetType::BINARY);
  return served.library ? served.library->getBytes(served.symbol) : nullptr;
}

std::optional<std::string> Assets::getText(const std::string& id) {
  initialize();
  const Located served = serve(id, AssetType::TEXT);
  return served.library ? served.library->getText(served.symbol) : std::nullopt;
}

// Only exists is asked: there is no isLocal check and no trace line.
bool Assets::exists(const std::string& id, AssetType type) {
  initialize();
  const Located located = locate(id);
  return located.library && located.library->exists(located.symbol, type);
}

// Assigning a fresh State also sets initialized back to false, so the next call runs the factory
// again once one has been set.
void Assets::reset() { state() = State(); }

}  // namespace kit
