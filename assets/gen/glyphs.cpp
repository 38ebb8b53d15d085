// Glyph table and painters of the built-in 5x7 alphabet.
#include "glyphs.hpp"

#include <array>

namespace ag {
namespace {

// One character and its seven rows of five cells each; a '#' cell is ink and any other cell is
// blank. forEachInk reads columns 0 to 4 of all seven rows, so every row string must hold at least
// five characters.
struct Glyph {
    char ch;
    std::array<const char*, 7> rows;
};

// '#' is ink. Kept rounded and blocky so it stays legible when a picture is scaled by four.
const Glyph kGlyphs[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".....", "..#.."}},
    {'-', {".....", ".....", ".....", ".###.", ".....", ".....", "....."}},
    {'&', {".##..", "#..#.", "#.#..", ".#...", "#.#.#", "#..#.", ".##.#"}},
};

// Linear search of the table that returns the first entry whose character matches exactly, or
// nullptr. The comparison is case-sensitive and the table holds only capitals, digits and four
// marks, so 'a' or a space finds nothing.
const Glyph* find(char ch) {
    for (const auto& g : kGlyphs)
        if (g.ch == ch) return &g;
    return nullptr;
}

// Walks the text left to right and calls paint once per ink cell, passing the cell's top-left
// canvas pixel and its row 0 to 6. The three painters share this geometry and differ only in what
// they draw per cell. Outline, shadow and fill passes therefore line up exactly.
template <class Paint>
void forEachInk(int x, int y, std::string_view text, int scale, int spacing, Paint paint) {
    // Left edge of the current letter cell in canvas pixels.
    int pen = x;
    for (char ch : text) {
        // A character without a glyph paints nothing, but the pen still advances below, so it
        // leaves a letter-wide gap.
        if (const Glyph* g = find(ch))
            for (int r = 0; r < 7; ++r)
                for (int col = 0; col < 5; ++col)
                    if (g->rows[r][col] == '#') paint(pen + col * scale, y + r * scale, r);
        // Each letter takes five cells plus the spacing, all scaled: at scale 2 and spacing 1 the
        // pen moves (5 + 1) * 2 = 12 pixels per character.
        pen += (5 + spacing) * scale;
    }
}

}  // namespace

// Counts every character, known or not, as one full advance and then drops the gap after the last
// letter, matching the pen steps of forEachInk. Example: "KORVEL" at scale 2 gives 6 * 6 * 2 - 2 =
// 70 pixels, so centring on x = 100 starts it at 65.
int textWidth(std::string_view text, int scale, int spacing) {
    // Without this guard the formula would return -spacing * scale for empty text.
    if (text.empty()) return 0;
    return int(text.size()) * (5 + spacing) * scale - spacing * scale;
}

// Each ink cell becomes a scale by scale square of `color`.
void drawText(Canvas& c, int x, int y, std::string_view text, Color color, int scale, int spacing) {
    forEachInk(x, y, text, scale, spacing, [&](int px, int py, int) { c.rect(px, py, scale, scale, color); });
}

// The first pass paints a 3*scale square centred on every ink cell in `rim`, spreading rim colour
// one scaled cell around the strokes. The second pass draws the letters over it, so only the
// border stays visible. Swapping the two passes would bury the letters under the rim.
void drawTextOutlined(Canvas& c, int x, int y, std::string_view text, Color color, Color rim, int scale,
                      int spacing) {
    forEachInk(x, y, text, scale, spacing,
               [&](int px, int py, int) { c.rect(px - scale, py - scale, 3 * scale, 3 * scale, rim); });
    drawText(c, x, y, text, color, scale, spacing);
}

// Three passes whose order matters, because each overwrites the last: a rim one pixel wide around
// each cell (independent of scale), a shadow shifted one pixel down and one pixel taller, then the
// two-tone fill. Rim and shadow therefore show only where the fill did not land.
void drawTextShaded(Canvas& c, int x, int y, std::string_view text, Color top, Color bottom, Color rim, int scale,
                    int spacing) {
    forEachInk(x, y, text, scale, spacing,
               [&](int px, int py, int) { c.rect(px - 1, py - 1, scale + 2, scale + 2, rim); });
    // A drop shadow one pixel down keeps big letters readable over light and dark surrounds alike.
    forEachInk(x, y, text, scale, spacing, [&](int px, int py, int) { c.rect(px, py + 1, scale, scale + 1, rim); });
    // Rows 4 to 6, the lower three of seven, take `bottom`; rows 0 to 3 take `top`.
    forEachInk(x, y, text, scale, spacing,
               [&](int px, int py, int row) { c.rect(px, py, scale, scale, row >= 4 ? bottom : top); });
}

}  // namespace ag
