// Writer of the asset manifest that the game's asset registry reads at its first asset request.
#pragma once

#include <string>
#include <vector>

namespace ag {

struct AssetRecord {
  std::string id;
  std::string path;
  std::string type;  // FONT, IMAGE, MUSIC or SOUND
};

// The list of records in the registry's compact token form: repeated strings become table references.
std::string serialiseManifest(const std::vector<AssetRecord>& records);

}  // namespace ag
