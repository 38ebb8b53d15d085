// The asset manifest: a list of asset records (identifier, path, type) in the serialisation the kit's
// asset tools write.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "kit/AssetType.hpp"

struct Manifest {
  // A string of the manifest, shared by the string table and everything that names it.
  using Text = std::shared_ptr<const std::string>;

  // An asset record of the manifest; a field it leaves out (or gives as no value) stays empty.
  struct Record {
    Text id;
    Text path;
    std::optional<kit::AssetType> type;
  };

  // Why the manifest is not used, or used only in part: the line that follows the warning.
  struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  // The top list of `text`, parsed whole; whatever follows its end is ignored. Throws Error, saying
  // where, when the text does not parse or when the registry would hold more than `maxBytes` for it.
  static Manifest parse(std::string_view text, std::size_t maxBytes);

  // The top list's records that have an identifier, up to its first entry that is no asset record.
  std::vector<Record> records;
  // Such an entry was met: registration stops there, with the warning.
  bool endsEarly = false;
  // Where the first such entry begins.
  std::size_t endsAt = 0;
  // What the registry counts for the whole text: never less than what it holds for it.
  std::size_t bytes = 0;
};
