// Element icons and the 3x5 micro-font, hand-placed pixel by pixel.
#include "icons.hpp"

#include <cmath>
#include <cstring>

#include "palette.hpp"

namespace ag {
namespace {

// The sprite rows are 18 wide and 20 tall, and each letter maps to a fire shade. Starting one
// pixel right of x centres the flame in the 20-pixel box.
void flame(Canvas& c, int x, int y) {
  c.sprite(x + 1, y,
           {
               "........o.........", "........oo........", ".......oro........", ".......orro.......",
               "......orrro...o...", "......orrrro..oo..", ".....orrrrro.oro..", "..o..orryrrrorro..",
               "..oo.orryyrrrrro..", "..oroorryyyrrrro..", "..orrrrryyyrrrrro.", ".orrrryyyyyyrrrro.",
               ".orrryyyyyyyyrrro.", ".orryyywwwyyyyrro.", ".orryywwwwwyyyrro.", ".orryywwwwwwyyrro.",
               "..orryywwwwyyrro..", "..orrryyyyyyrrro..", "...oorrrrrrrroo...", ".....oooooooo.....",
           },
           {{'o', pal::fireDark}, {'r', pal::fire}, {'y', pal::fireLight}, {'w', rgb(0xfffbe0)}});
}

// The rows are 16 wide, so offsetting by two pixels leaves two pixels free on each side of the
// 20-pixel box. 'd' is a deeper blue for the shaded lower right.
void drop(Canvas& c, int x, int y) {
  c.sprite(
      x + 2, y,
      {
          ".......oo.......", "......obbo......", "......obbo......", ".....obbbbo.....", ".....obbbbo.....",
          "....obbbbbbo....", "...obbbbbbbbo...", "...obbbbbbbbo...", "..obwbbbbbbbbo..", "..obwbbbbbbbbo..",
          ".obwwbbbbbbbbbo.", ".obwwbbbbbbbbbo.", ".obwbbbbbbbbbdo.", ".obbbbbbbbbbbdo.", ".obbbbbbbbbbddo.",
          ".obbbbbbbbbbddo.", "..obbbbbbbbddo..", "..oddbbbbbdddo..", "...ooddddddoo...", ".....oooooo.....",
      },
      {{'o', pal::waterDark}, {'b', pal::water}, {'w', pal::waterLight}, {'d', rgb(0x2858b0)}});
  // Two white pixels on the pale streak add a glint.
  c.set(x + 6, y + 9, pal::white);
  c.set(x + 5, y + 11, pal::white);
}

// A spiral gust trailing off to the left; the pale stroke gets a dark underside so it reads on any plate.
void swirl(Canvas& c, int x, int y) {
  constexpr double kTau = 6.283185307179586;
  // The swirl is drawn on its own 20 x 21 layer so the underside pass below looks only at the
  // swirl's strokes and not at what is already on c.
  Canvas s(20, 21);
  // Each dab is a 2 x 2 pale square whose top-left is the floored point, which gives strokes two
  // pixels wide.
  auto dab = [&](double px, double py) {
    s.rect(int(std::floor(px)), int(std::floor(py)), 2, 2, pal::windLight);
  };
  const double cx = 11.0, cy = 8.0, r = 7.0;
  // A straight tail along row cy + r = 15 from x = 0 to x = 11. It meets the spiral where the
  // spiral starts: at a = 0, sin gives 0 and cos gives 1, so the first dab lands on (11, 15).
  for (int i = 0; i <= int(cx); ++i) dab(i, cy + r);
  // The angle runs through 1.55 turns in 0.02-radian steps. The steps are small enough that
  // neighbouring 2 x 2 dabs overlap into a continuous stroke.
  for (double a = 0; a < 1.55 * kTau; a += 0.02) {
    // The radius shrinks by 47% per full turn: 7 at the start, 7 * 0.53 ≈ 3.7 after one turn, and
    // about 1.9 at 1.55 turns.
    double rr = r * (1.0 - a / kTau * 0.47);
    dab(cx + rr * std::sin(a), cy + rr * std::cos(a));
  }
  // A second straight stroke along rows 18 and 19, from x = 4 to x = 16 once the dab width is
  // counted.
  for (int i = 4; i <= 15; ++i) dab(i, 18.0);
  // Scanning from the bottom up, each pale pixel with a clear pixel directly below gets a dark
  // pixel under it. The dark underside is one pixel thick.
  for (int j = 20; j >= 0; --j)
    for (int i = 0; i < 20; ++i)
      if (s.get(i, j) == pal::windLight && s.get(i, j + 1) == kClear) s.set(i, j + 1, pal::windDark);
  c.blit(s, x, y);
}

// An angular boulder with lit and shaded facets and a pebble at its foot.
void rock(Canvas& c, int x, int y) {
  const Color outline = rgb(0x2e1c10), pale = rgb(0xf0d0a0);
  // The facets go on a 20 x 20 layer. It is copied into a 22 x 22 canvas at (1, 1), so the outline
  // has one spare pixel on every side.
  Canvas s(20, 20);
  // The whole silhouette is filled in the middle dirt tone first. The three facet polygons then
  // overwrite parts of it.
  s.polygon({{2, 17}, {1, 11}, {4, 6}, {9, 3}, {14, 3.5}, {18.5, 8}, {19, 14}, {16.5, 18}, {6, 18.5}},
            pal::dirt);
  // Facets are lit from the upper left: a light left face, a mid-brown top and a dark right and
  // lower face.
  s.polygon({{1.5, 11}, {4, 6}, {9, 3}, {11, 7.5}, {6.5, 11.5}}, pal::dirtLight);
  s.polygon({{11, 7.5}, {9, 3}, {14, 3.5}, {18.5, 8}, {14, 10.5}}, rgb(0xb88250));
  s.polygon({{14, 10.5}, {18.5, 8}, {19, 14}, {16.5, 18}, {10, 18.5}, {11.5, 13}}, pal::dirtDark);
  // Crack lines across the front face.
  s.line(6, 12, 11, 13, pal::dirtDark);
  s.line(11, 13, 13, 17, pal::dirtDark);
  s.line(7, 13, 9, 16, rgb(0x7a4a28));
  // Four pale pixels on a diagonal catch the light along the lit edge.
  s.set(5, 7, pale);
  s.set(6, 6, pale);
  s.set(7, 5, pale);
  s.set(4, 8, pale);
  Canvas whole(22, 22);
  whole.blit(s, 1, 1);
  // The outline is traced before the pebble is placed, so the pebble brings its own outline with
  // 'o'.
  whole.outline(outline);
  // Pebble.
  whole.sprite(14, 15,
               {
                   ".ooo.",
                   "ollmo",
                   "ommdo",
                   ".ooo.",
               },
               {{'o', outline}, {'l', pal::dirtLight}, {'m', pal::dirt}, {'d', pal::dirtDark}});
  // Shifting back by one pixel cancels the (1, 1) margin, so the boulder's own pixels land at (x,
  // y).
  c.blit(whole, x - 1, y - 1);
}

// One micro-font character as five rows, each three cells wide; '#' is ink.
struct Mini {
  char ch;
  const char* rows[5];
};

const Mini kMini[] = {
    {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"##.", "..#", ".#.", "#..", "###"}}, {'3', {"##.", "..#", ".#.", "..#", "##."}},
    {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}}, {'x', {"...", "#.#", ".#.", "#.#", "..."}},
    {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}}, {'O', {".#.", "#.#", "#.#", "#.#", ".#."}},
    {'U', {"#.#", "#.#", "#.#", "#.#", "###"}}, {'F', {"###", "#..", "##.", "#..", "#.."}},
    {'E', {"###", "#..", "##.", "#..", "###"}}, {'S', {".##", "#..", ".#.", "..#", "##."}},
    {'P', {"##.", "#.#", "##.", "#..", "#.."}}, {'C', {".##", "#..", "#..", "#..", ".##"}},
    {'I', {"###", ".#.", ".#.", ".#.", "###"}}, {'A', {".#.", "#.#", "###", "#.#", "#.#"}},
    {'L', {"#..", "#..", "#..", "#..", "###"}}, {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
    {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}}, {'N', {"#.#", "###", "###", "#.#", "#.#"}},
    {'T', {"###", ".#.", ".#.", ".#.", ".#."}}, {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}},
    {'G', {".##", "#..", "#.#", "#.#", ".##"}}, {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
    {'M', {"#.#", "###", "#.#", "#.#", "#.#"}}, {'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {'H', {"#.#", "#.#", "###", "#.#", "#.#"}}, {'W', {"#.#", "#.#", "#.#", "###", "#.#"}},
    {'!', {".#.", ".#.", ".#.", "...", ".#."}}, {'-', {"...", "...", "###", "...", "..."}},
    {'.', {"...", "...", "...", "...", ".#."}}, {'4', {"#.#", "#.#", "###", "..#", "..#"}},
    {'5', {"###", "#..", "##.", "..#", "##."}}, {'6', {".##", "#..", "###", "#.#", "###"}},
    {'7', {"###", "..#", ".#.", ".#.", ".#."}}, {'8', {"###", "#.#", "###", "#.#", "###"}},
    {'9', {"###", "#.#", "###", "..#", "##."}}, {'J', {"..#", "..#", "..#", "#.#", ".#."}},
    {'Q', {".#.", "#.#", "#.#", "##.", ".##"}}, {'Z', {"###", "..#", ".#.", "#..", "###"}},
};

// Linear search of kMini and pixel-by-pixel painting of the first match. A character with no
// entry, such as a space, draws nothing and is not an error.
void mini(Canvas& c, int x, int y, char ch, Color color) {
  for (const Mini& m : kMini)
    if (m.ch == ch) {
      for (int r = 0; r < 5; ++r)
        for (int k = 0; k < 3; ++k)
          if (m.rows[r][k] == '#') c.set(x + k, y + r, color);
      return;
    }
}

}  // namespace

// The switch has no default, so a value outside the four enumerators draws nothing.
void drawElementIcon(Canvas& c, Element e, int x, int y) {
  switch (e) {
    case Element::Fire:
      flame(c, x, y);
      break;
    case Element::Water:
      drop(c, x, y);
      break;
    case Element::Wind:
      swirl(c, x, y);
      break;
    case Element::Dirt:
      rock(c, x, y);
      break;
  }
}

// The digit becomes a character by offset from '0'. 0 to 9 all have entries; 10 gives ':', which
// has none, so nothing is drawn.
void drawDigit(Canvas& c, int x, int y, int digit, Color color) { mini(c, x, y, char('0' + digit), color); }

// Each character advances four pixels, three of glyph plus one gap, so n characters span 4n - 1
// pixels: "SIGN UP" is 27 wide. The text must be NUL-terminated.
void drawSmallText(Canvas& c, int x, int y, const char* text, Color color) {
  for (std::size_t i = 0; i < std::strlen(text); ++i) mini(c, x + int(i) * 4, y, text[i], color);
}

}  // namespace ag
