// Building blocks shared by the full-screen scenes: skies, lights, buildings, plants and the dialogue panel.
#pragma once

#include <vector>

#include "canvas.hpp"
#include "palette.hpp"

namespace ag {

// The first row of the dark panel that carries the speaker's face and the white text.
constexpr int kPanelTop = 86;

// Dark panel along the bottom with a frame for the portrait at art (3, 90); `accent` tints the top edge.
void dialoguePanel(Canvas& c, Color accent);

void sky(Canvas& c, int height, const std::vector<Color>& ramp);
void stars(Canvas& c, Rng& rng, int count, int maxY, Color bright, Color dim);
void moon(Canvas& c, int x, int y, double r, Color light, Color shadowSide, bool crescent);
void cloud(Canvas& c, int x, int y, int w, Color body, Color shade);
// A ridge line of summed sines, filled down to `bottom`.
void ridge(Canvas& c, int baseY, double amp, double freq, double phase, int bottom, Color color);
// Soft round light: concentric dithered rings of `glow` over whatever is there.
void glow(Canvas& c, int cx, int cy, int radius, Color glowColor);
void tree(Canvas& c, int x, int baseY, int size, Color leaf, Color leafDark, Color trunk);
void pine(Canvas& c, int x, int baseY, int h, Color leaf, Color leafDark);
void house(Canvas& c, int x, int baseY, int w, int h, Color wall, Color wallDark, Color roof, Color roofDark,
           Color window, bool chimney);
void grass(Canvas& c, int y, int h, Color base, Color dark, Color light, int seed);

}  // namespace ag
