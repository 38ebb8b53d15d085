// The program's asset registry: where each asset lies on disk and what kind it is, read from "manifest".
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "kit/AssetLibrary.hpp"
#include "kit/display/BitmapData.hpp"
#include "kit/text/Font.hpp"

class DefaultAssetLibrary : public kit::AssetLibrary {
 public:
  // A longer manifest is refused as one that cannot be read. The game's own is 2 KB; the registry's
  // ceiling below is what bounds the assets a manifest may list.
  static constexpr std::size_t kMaxManifestBytes = 4u << 20;
  // The most memory the registry may take for a manifest, counted generously; a manifest that would
  // need more is refused as one that does not parse. The game's counts 20 KB; this holds two or three
  // thousand records.
  static constexpr std::size_t kMaxRegistryBytes = 1u << 20;
  // The one budget for what files cost: the registry, the fonts, pictures and sounds it handed out
  // that someone still holds, and what streaming music holds may take this much memory together; an
  // asset that would pass it is refused. A font counts the most FreeType may take for it, a picture or
  // sound what it takes decoded; music streams from its file and counts only the rings and readers the
  // sound engine holds to play it (`kit::backend::streamingBytes`: 64 KB a ring, made as a playback first
  // needs one, and kept by the engine for the next). The game's own count 20 KB for the registry, 4 MB
  // for its font (of which FreeType takes 80 KB) and 2.5 MB for its pictures (40 MB redrawn at four
  // times the size), with a few kilobytes of sound and, once the theme has played, its ring. This holds
  // the largest picture the loader decodes, or the longest sound, beside a font and a full registry, or
  // one short of full by what streaming holds; the heaviest folder it allows keeps the game under 200 MB
  // with the window at its largest (three window-sized pictures of 35 MB).
  static constexpr std::size_t kMaxAssetBytes = std::size_t(kit::display::BitmapData::kMaxLoadedPixels) * 4 +
                                                kMaxRegistryBytes + kit::text::Font::kMaxBytes;

  // Reads "manifest" from the working directory. Never fails: a manifest that cannot be used writes
  // "Warning: Could not load asset manifest", then a line that says why, and leaves registered whatever
  // was registered before.
  DefaultAssetLibrary();

  // Identifier to class of an asset compiled into the program; none is, so it stays empty.
  inline static std::map<std::string, std::string> className;
  // Identifier to file path (none for a record without a path). Records that name one string of the
  // manifest by reference share it instead of each holding a copy.
  inline static std::map<std::string, std::shared_ptr<const std::string>> path;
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

 private:
  // `load` applied to the registered file of `id`, opened once it is known to be a regular file. A file that
  // gives nothing is named in one trace line with the reason, the first time only; `load` may put a
  // truer reason in its second argument than the one it holds.
  template <typename T, typename Load>
  std::shared_ptr<T> loadFile(const std::string& id, Load load);
  void reportOnce(const std::string& file, std::string_view why);
  // A sound decoded whole within the room left, or music opened to stream.
  std::shared_ptr<kit::media::Sound> loadSound(const std::string& id, bool streaming);
  // What is left of kMaxAssetBytes beside the registry, the assets handed out that someone still holds and
  // what streaming music holds.
  std::size_t room();

  // Files already named as giving nothing.
  std::set<std::string> reported_;
  // What the registry counts for the manifest it read.
  std::size_t registryBytes_ = 0;
  // Every font, picture and decoded sound handed out, as long as its memory lives, with what it counts.
  struct HandedOut {
    std::weak_ptr<const void> asset;
    std::size_t bytes;
  };
  std::vector<HandedOut> handedOut_;
};
