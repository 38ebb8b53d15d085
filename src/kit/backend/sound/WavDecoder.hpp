// The WAV reader the shell installs as the kit's sound decoder.
#pragma once

#include <memory>
#include <string>

#include "kit/backend/Audio.hpp"

namespace kit::backend {

// Reads and decodes a WAV file already opened, from its start, or checks it and keeps a descriptor of it
// to stream, or only measures it; none when it cannot be read or decoded, when it is longer than
// kMaxSoundSeconds, or decoded whole would take more than asked or read more than kMaxDecodedFileBytes,
// and none when the system refuses a descriptor or memory, which `request.refusedFor` is then told.
std::shared_ptr<const Pcm> decodeSound(utils::RegularFile& file, const SoundRequest& request = {});
// The same for the file at `path`, opened as a RegularFile.
std::shared_ptr<const Pcm> decodeSoundAt(const std::string& path, const SoundRequest& request = {});

}  // namespace kit::backend
