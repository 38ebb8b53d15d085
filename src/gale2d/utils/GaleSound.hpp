// The sound module; sounds are played through the audio module.
#pragma once

namespace gale2d::utils {

class GaleSound {};

}  // namespace gale2d::utils
