// Fuzzes the asset registry with arbitrary manifest bytes, then asks it about everything it registered.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "DefaultAssetLibrary.hpp"
#include "FuzzFolder.hpp"
#include "kit/AssetType.hpp"
#include "kit/Lib.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The registry reads "manifest" from the working directory, so the fuzzer works inside its own folder.
  if (chdir(fuzz::folder().c_str()) != 0) std::abort();
  kit::Lib::setTraceSink([](const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::writeInput("manifest", data, size);
  DefaultAssetLibrary::reset();
  DefaultAssetLibrary library;

  std::vector<std::string> ids;
  for (const auto& [id, where] : DefaultAssetLibrary::path) ids.push_back(id);
  // Paths are only read back, never opened: a fuzzed manifest could name any file on the machine.
  for (const std::string& id : ids) {
    library.getPath(id);
    library.isLocal(id, std::nullopt);
    library.exists(id, std::nullopt);
    for (std::size_t t = 0; t < kit::assetTypeNames.size(); ++t) library.exists(id, kit::AssetType(t));
  }
  library.exists("", std::nullopt);
  return 0;
}
