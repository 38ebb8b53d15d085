// The WAV reader the shell installs as the kit's sound decoder.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/backend/Audio.hpp"

namespace kit::backend {

// Reads and decodes a WAV file already opened, from its start; none when it cannot be read or decoded, or
// when it is longer than kMaxSoundSeconds.
std::shared_ptr<const Pcm> decodeSound(utils::RegularFile& file);
// What the headers of a WAV file already opened say its samples last, in milliseconds, without reading
// them; none when they cannot be read or describe no sound this reader decodes.
std::optional<double> wavLengthMs(utils::RegularFile& file);
// decodeSound for the file at `path`, opened as a RegularFile.
std::shared_ptr<const Pcm> decodeSoundAt(const std::string& path);

}  // namespace kit::backend
