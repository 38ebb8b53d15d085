// Writes a picture to a PNG file, for a person or another program to look at.
#pragma once

#include <string>

#include "kit/display/BitmapData.hpp"

namespace testkit {

// False when the file could not be written.
bool writePng(const kit::display::BitmapData& picture, const std::string& path);

}  // namespace testkit
