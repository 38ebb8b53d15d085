// A 5x7 pixel alphabet for the words painted into pictures (banners, logos), drawn without any font file.
#pragma once

#include <string_view>

#include "canvas.hpp"

namespace ag {

// Width in pixels of `text` at the given scale, with one scaled pixel between letters.
int textWidth(std::string_view text, int scale = 1, int spacing = 1);

// Paints upper-case letters, digits and a few marks; unknown characters leave a blank.
void drawText(Canvas& c, int x, int y, std::string_view text, Color color, int scale = 1, int spacing = 1);

// Letters with a second colour on their lower rows, the usual pixel-art shading for big titles.
void drawTextShaded(Canvas& c, int x, int y, std::string_view text, Color top, Color bottom, Color rim,
                    int scale = 1, int spacing = 1);

}  // namespace ag
