// The four element icons, shared by the cards and the duel board's element buttons.
#pragma once

#include "canvas.hpp"

namespace ag {

enum class Element { Fire = 0, Water = 1, Dirt = 2, Wind = 3 };  // the card sheet's row order

// Each icon fits a 20 x 20 box whose top-left is (x, y).
void drawElementIcon(Canvas& c, Element e, int x, int y);

// Tiny 3x5 digits for power numerals and small labels.
void drawDigit(Canvas& c, int x, int y, int digit, Color color);
void drawSmallText(Canvas& c, int x, int y, const char* text, Color color);  // 3x5 capitals, 1 px apart

}  // namespace ag
