// Result banners, the two logos and the credits pictures: the pictures around the game rather than in it.
#include <cmath>
#include <string>

#include "art.hpp"
#include "glyphs.hpp"
#include "icons.hpp"
#include "scenery.hpp"

namespace ag {
namespace {

// Draws a 10-row star sprite from (x, y). 'o' maps to ink for the outline, 'b' to the body colour,
// and the single 'l' pixel to the light colour, so callers choose only the two fill tones.
void bigStar(Canvas& c, int x, int y, Color body, Color light) {
  c.sprite(x, y,
           {
               "....o....",
               "...obo...",
               "...obo...",
               "oooobboooo",
               "obbbbbbbbo",
               ".obblbbbo.",
               "..obbbbo..",
               "..obbobbo.",
               ".obo..obo.",
               ".oo....oo.",
           },
           {{'o', pal::ink}, {'b', body}, {'l', light}});
}

// A dark plaque with a thin rim behind the credits text, so white letters keep their contrast on any picture.
void calmCorner(Canvas& c, int x, int y, int w, int h) {
  // Every pixel is blended with its current colour rather than overwritten, so the picture still
  // shows through faintly. Rim pixels use panelRim at 0.5 and inner pixels use night at 0.75.
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) {
      // Only the four extreme pixels match this test. For the credits box at (2, 2, 72, 38) these
      // are (2,2), (73,2), (2,39) and (73,39). Skipping them leaves those pixels untouched, which
      // rounds the plaque's corners.
      bool corner = (i == x || i == x + w - 1) && (j == y || j == y + h - 1);
      if (corner) continue;
      bool rim = i == x || i == x + w - 1 || j == y || j == y + h - 1;
      c.set(i, j, mix(c.get(i, j), rim ? pal::panelRim : pal::night, rim ? 0.5 : 0.75));
    }
}

}  // namespace

// The victory and defeat colours are picked once at the top, so both outcomes share every drawing
// step below. Only the text colours and the stars or cracks differ.
Canvas makeResultBox(bool victory) {
  Canvas c(kScreenW, kScreenH);
  const std::string word = victory ? "VICTORY" : "DEFEAT";
  const Color face = victory ? rgb(0x2a4aa0) : rgb(0x4a3a44);
  const Color faceDark = victory ? rgb(0x1c3070) : rgb(0x2e242c);
  const Color rim = victory ? pal::gold : rgb(0x9a8a90);
  const Color rimDark = victory ? pal::goldDark : rgb(0x5a4a52);
  const Color tail = victory ? rgb(0xc83030) : rgb(0x6a2a30);
  const Color tailDark = victory ? rgb(0x801c24) : rgb(0x40181e);

  // The board spans x 34..165 and y 40..79. The shadow loop that follows is offset 4 px right and
  // 3 px down, and runs 4 rows past the board's bottom.
  const int x0 = 34, y0 = 40, w = 132, h = 40;
  // Soft shadow, then the ribbon tails behind the board.
  for (int j = y0 + 3; j < y0 + h + 4; ++j)
    for (int i = x0 + 4; i < x0 + w + 4; ++i) c.set(i, j, rgba(0x000000, 110));
  // The left tail is a five-point swallow-tail with its notch at x0-10. It reaches to x0+10, under
  // where the board will be drawn. It must come before the board so that the board covers its
  // inner end.
  c.polygon({{x0 - 18.0, y0 + 12.0},
             {x0 + 10.0, y0 + 12.0},
             {x0 + 10.0, y0 + 34.0},
             {x0 - 18.0, y0 + 34.0},
             {x0 - 10.0, y0 + 23.0}},
            tail);
  // This is the left tail mirrored about the board, with its notch at x0+w+10.
  c.polygon({{x0 + w + 18.0, y0 + 12.0},
             {x0 + w - 10.0, y0 + 12.0},
             {x0 + w - 10.0, y0 + 34.0},
             {x0 + w + 18.0, y0 + 34.0},
             {x0 + w + 10.0, y0 + 23.0}},
            tail);
  // Dark lines along the bottom row of each tail give them a lower edge.
  c.hline(x0 - 16, x0, y0 + 33, tailDark);
  c.hline(x0 + w, x0 + w + 16, y0 + 33, tailDark);
  // These small dark triangles just below the board's lower corners read as the fold where the
  // ribbon passes behind.
  c.polygon({{x0 - 1.0, y0 + 34.0}, {x0 + 10.0, y0 + 34.0}, {x0 + 10.0, y0 + 38.0}}, tailDark);
  c.polygon({{x0 + w + 1.0, y0 + 34.0}, {x0 + w - 10.0, y0 + 34.0}, {x0 + w - 10.0, y0 + 38.0}}, tailDark);

  // The board: ink edge, metal rim, inner line, field.
  c.roundRect(x0, y0, w, h, pal::ink, 3);
  // Each roundRect is drawn inside the last one, so the earlier fill survives only as a ring. The
  // result is ink at the outside, then a metal rim, then rimDark.
  c.roundRect(x0 + 1, y0 + 1, w - 2, h - 2, rim, 2);
  // A lighter line on the rim's top row stands in for a highlight.
  c.hline(x0 + 3, x0 + w - 4, y0 + 1, victory ? pal::goldLight : rgb(0xc8bcc0));
  c.roundRect(x0 + 3, y0 + 3, w - 6, h - 6, rimDark, 1);
  // The gradient fills everything inside the rimDark rectangle except its outermost pixel, which
  // stays as a 1-px inner line.
  c.vramp(x0 + 4, y0 + 4, w - 8, h - 8, {face, faceDark});
  // Dots every 4 px run along the top and bottom of the field. The bottom row is shifted 2 px, so
  // the two rows alternate.
  for (int i = x0 + 6; i < x0 + w - 6; i += 4) {
    c.set(i, y0 + 5, mix(face, rim, 0.4));
    c.set(i + 2, y0 + h - 6, mix(faceDark, rim, 0.4));
  }

  const int scale = 2;
  int tw = textWidth(word, scale);
  // Text is centred on the board, with 14 taken as the text height at scale 2. Vertically, y = 40
  // + (40 - 14) / 2 - 1 = 52.
  int tx = x0 + (w - tw) / 2, ty = y0 + (h - 14) / 2 - 1;
  if (victory) {
    drawTextShaded(c, tx, ty, word, pal::goldLight, pal::gold, pal::ink, scale);
    // The stars sit 6 px inside the left edge (x 40) and at x 150 on the right. Since a star is
    // about 10 px wide, both have similar margins.
    bigStar(c, x0 + 6, y0 + 15, pal::gold, pal::goldLight);
    bigStar(c, x0 + w - 16, y0 + 15, pal::gold, pal::goldLight);
  } else {
    drawTextShaded(c, tx, ty, word, rgb(0xe8e0e4), rgb(0xa89aa0), pal::ink, scale);
    // Cracks across the board.
    c.line(x0 + 8, y0 + 6, x0 + 16, y0 + 16, pal::ink);
    c.line(x0 + 16, y0 + 16, x0 + 12, y0 + 24, pal::ink);
    c.line(x0 + w - 10, y0 + h - 6, x0 + w - 18, y0 + h - 16, pal::ink);
    c.line(x0 + w - 18, y0 + h - 16, x0 + w - 14, y0 + h - 26, pal::ink);
  }
  return c;
}

// The organiser of the tournament: a shield with the four elements over its name.
Canvas makeOrganiserLogo() {
  // A dark background with a slightly lighter ellipse centred at (100, 40) forms a halo behind the
  // shield.
  Canvas c(kScreenW, kScreenH, rgb(0x0e0c16));
  c.ellipse(100, 40, 40, 36, rgb(0x16142a));
  const int cx = 100, top = 14;
  std::vector<std::pair<double, double>> shield = {{cx - 26.0, top + 0.0},
                                                   {cx + 26.0, top + 0.0},
                                                   {cx + 26.0, top + 30.0},
                                                   {cx + 0.0, top + 52.0},
                                                   {cx - 26.0, top + 30.0}};
  // Three nested pentagons, ink, then gold, then the field, each inset from the last. They leave
  // an ink outline and a gold band around the field.
  c.polygon(shield, pal::ink);
  std::vector<std::pair<double, double>> inner = {{cx - 24.0, top + 2.0},
                                                  {cx + 24.0, top + 2.0},
                                                  {cx + 24.0, top + 29.0},
                                                  {cx + 0.0, top + 49.5},
                                                  {cx - 24.0, top + 29.0}};
  c.polygon(inner, pal::gold);
  std::vector<std::pair<double, double>> field = {{cx - 21.0, top + 5.0},
                                                  {cx + 21.0, top + 5.0},
                                                  {cx + 21.0, top + 28.0},
                                                  {cx + 0.0, top + 46.0},
                                                  {cx - 21.0, top + 28.0}};
  c.polygon(field, rgb(0x2a2448));
  // Quarters tinted by element, the icons on them.
  c.polygon({{cx - 21.0, top + 5.0}, {cx + 0.0, top + 5.0}, {cx + 0.0, top + 25.0}, {cx - 21.0, top + 25.0}},
            rgb(0x7a2a22));
  // The upper quarters are plain rectangles split at cx and at top+25.
  c.polygon({{cx + 0.0, top + 5.0}, {cx + 21.0, top + 5.0}, {cx + 21.0, top + 25.0}, {cx + 0.0, top + 25.0}},
            rgb(0x24468a));
  // The lower quarters are quadrilaterals that follow the field's slanted sides down to its point
  // at (cx, top+46). The corner at top+28 matches the field's shoulder.
  c.polygon(
      {{cx - 21.0, top + 25.0}, {cx + 0.0, top + 25.0}, {cx + 0.0, top + 46.0}, {cx - 21.0, top + 28.0}},
      rgb(0x5a3c22));
  c.polygon(
      {{cx + 0.0, top + 25.0}, {cx + 21.0, top + 25.0}, {cx + 21.0, top + 28.0}, {cx + 0.0, top + 46.0}},
      rgb(0x2e6e5c));
  // Two adjacent vlines make a 2-px gold divider at cx-1 and cx, crossed by the gold line at
  // top+25.
  c.vline(cx, top + 5, top + 46, pal::gold);
  c.vline(cx - 1, top + 5, top + 45, pal::gold);
  c.hline(cx - 21, cx + 20, top + 25, pal::gold);
  // Icons go on through a mask of the field, so nothing pokes out past the gold edge.
  Canvas mask(kScreenW, kScreenH), icons(kScreenW, kScreenH);
  // The mask holds only the field shape, and the icons are drawn on their own canvas. Both are
  // compared pixel by pixel below.
  mask.polygon(field, pal::white);
  // Each icon sits at the top-left of its quarter: x cx-21 or cx+1, y top+5 or top+24.
  drawElementIcon(icons, Element::Fire, cx - 21, top + 5);
  drawElementIcon(icons, Element::Water, cx + 1, top + 5);
  drawElementIcon(icons, Element::Dirt, cx - 20, top + 24);
  drawElementIcon(icons, Element::Wind, cx + 1, top + 24);
  // A pixel is copied only where the icon canvas is set, the mask is set, and the logo pixel is
  // not gold. Unset pixels of a fresh canvas read as false, and the gold test keeps the dividers
  // drawn over the icons.
  for (int j = 0; j < kScreenH; ++j)
    for (int i = 0; i < kScreenW; ++i)
      if (icons.get(i, j) && mask.get(i, j) && c.get(i, j) != pal::gold) c.set(i, j, icons.get(i, j));
  // Crown over the shield.
  c.sprite(cx - 8, top - 9,
           {
               "o...o...o...o...",
               "go.ogo.ogo.og...",
               "ggogggogggogg...",
               "gggglggggglgg...",
               "ggggggggggggg...",
               "ooooooooooooo...",
           },
           {{'o', pal::goldDark}, {'g', pal::gold}, {'l', rgb(0xe83838)}});
  const std::string name = "TAMB";
  // Both lines of text are centred on cx by subtracting half their measured width. The title is at
  // scale 3, and the subtitle uses textWidth's default scale.
  drawTextShaded(c, cx - textWidth(name, 3) / 2, 74, name, pal::goldLight, pal::gold, pal::ink, 3);
  const std::string sub = "KORVEL LEAGUE";
  drawText(c, cx - textWidth(sub) / 2, 101, sub, rgb(0xb8b0d0));
  // Short 5-px dashes sit 42–46 px either side of centre at y 104, beside the subtitle.
  c.hline(cx - 46, cx - 42 + 0, 104, pal::goldDark);
  c.hline(cx + 42, cx + 46, 104, pal::goldDark);
  return c;
}

// The maker's logo: an inked quill nib over the name; the two frames swap the ink's sparkle and drip.
Canvas makeMakerLogo(int frame) {
  // Only frame == 1 is tested for the drop, glint and text colours, so any other value draws the
  // second pose. The sparkles test 1 and 2 separately, so a value other than 1 or 2 makes every
  // sparkle small.
  Canvas c(kScreenW, kScreenH, rgb(0x0a0a12));
  const int cx = 100;
  // A disc and a thin ring, both of radius 24 at (cx, 40), frame the nib.
  c.ellipse(cx, 40, 24, 24, rgb(0x16162a));
  c.ring(cx, 40, 24, 24, 1.5, rgb(0x2c2c50));
  // The nib: a pointed shield with a slit and a breather hole.
  const Color nib = rgb(0xe8e8f4), nibShade = rgb(0x9a9ab8), nibDark = rgb(0x50507a);
  // The nib is built in three layers: an ink pentagon, a light inset, and a shaded right half. The
  // shaded half shares the tip, so the shading meets the slit line.
  c.polygon({{cx - 12.0, 18.0}, {cx + 12.0, 18.0}, {cx + 12.0, 34.0}, {cx + 0.0, 60.0}, {cx - 12.0, 34.0}},
            pal::ink);
  c.polygon({{cx - 10.0, 20.0}, {cx + 10.0, 20.0}, {cx + 10.0, 34.0}, {cx + 0.0, 57.0}, {cx - 10.0, 34.0}},
            nib);
  c.polygon({{cx + 0.0, 20.0}, {cx + 10.0, 20.0}, {cx + 10.0, 34.0}, {cx + 0.0, 57.0}}, nibShade);
  // The collar is drawn after the nib, so it covers the nib's top edge at y 18. A lighter line
  // runs along its top row.
  c.rect(cx - 12, 14, 24, 5, rgb(0x6a3aa8));
  c.hline(cx - 12, cx + 11, 14, rgb(0x9a6ad8));
  // The breather hole is at y 36. The 2-px slit runs from 38 down to 56 and stops before the tip
  // at 57.
  c.ellipse(cx, 36, 2.5, 2.5, nibDark);
  c.vline(cx, 38, 56, nibDark);
  c.vline(cx - 1, 38, 55, nibDark);
  // Ink at the tip, and the animation: a drop forming, then falling.
  const Color ink = rgb(0x8a5af0), inkLight = rgb(0xc8a8ff);
  // Frame 1 shows a small bead at the tip. The other frame shows a stretched drop plus a separate
  // falling drop 5 px lower, with a highlight pixel.
  if (frame == 1) {
    c.ellipse(cx, 60.5, 1.5, 1.5, ink);
  } else {
    c.ellipse(cx, 61.5, 1.5, 2.5, ink);
    c.ellipse(cx, 66.5, 1.8, 1.8, ink);
    c.set(cx, 66, inkLight);
  }
  // Sparkles that swap places between the frames.
  auto sparkle = [&](int x, int y, bool big) {
    // Each sparkle is a white centre with a cross of light ink. A big sparkle adds a second,
    // darker ring 2 px out.
    c.set(x, y, pal::white);
    c.set(x - 1, y, inkLight);
    c.set(x + 1, y, inkLight);
    c.set(x, y - 1, inkLight);
    c.set(x, y + 1, inkLight);
    if (big) {
      c.set(x - 2, y, ink);
      c.set(x + 2, y, ink);
      c.set(x, y - 2, ink);
      c.set(x, y + 2, ink);
    }
  };
  // Sparkles come in two pairs: the first and third are big in frame 1, and the second and fourth
  // are big in frame 2. This makes the twinkle appear to jump between corners.
  sparkle(cx - 20, 22, frame == 1);
  sparkle(cx + 19, 30, frame == 2);
  sparkle(cx + 14, 56, frame == 1);
  sparkle(cx - 16, 52, frame == 2);
  const std::string name = "PENDRIX";
  int tx = cx - textWidth(name, 2) / 2;
  drawTextShaded(c, tx, 78, name, frame == 1 ? rgb(0xf0f0ff) : rgb(0xe0d0ff), frame == 1 ? inkLight : ink,
                 pal::ink, 2);
  // A glint runs over one letter, a different one in each frame.
  int letter = frame == 1 ? 1 : 5;
  // Each letter is treated as 12 px wide at scale 2. Letter 1 starts at tx+12 and letter 5 at
  // tx+60. The two glint pixels fall one and two rows below the text top at y 78.
  int gx = tx + letter * 12;
  c.set(gx + 1, 79, pal::white);
  c.set(gx + 2, 80, pal::white);
  const std::string sub = "GAMES";
  drawText(c, cx - textWidth(sub) / 2, 99, sub, rgb(0x8a8ab0));
  return c;
}

// The rng is seeded with 900 + i, so the stars come out the same on every call and differ per
// index. Indices 1–5 pick the scenes below, and any other value draws the dirt scene.
Canvas makeCreditsTitle(int i) {
  Canvas c(kScreenW, kScreenH);
  Rng rng{std::uint32_t(900 + i)};
  switch (i) {
    case 1: {  // the game's name under the night sky, a fan of the four elements
      sky(c, kScreenH, {rgb(0x0c0a20), rgb(0x1a1640), rgb(0x2e2058)});
      stars(c, rng, 60, 110, rgb(0xffffff), rgb(0x6a6aa0));
      // The title is right-aligned to x 196 by subtracting its width. Text is placed the same way
      // in case 2.
      drawTextShaded(c, 196 - textWidth("KORVEL", 3), 84, "KORVEL", pal::goldLight, pal::gold, pal::ink, 3);
      // The four cards are 20 px apart but 22 px wide, so each overlaps the next by 2 px. The
      // middle two are raised 4 px to form a fan.
      for (int k = 0; k < 4; ++k) {
        int x = 110 + k * 20, y = 50 - (k == 1 || k == 2 ? 4 : 0);
        c.roundRect(x, y, 22, 28, pal::ink, 2);
        c.roundRect(x + 1, y + 1, 20, 26, rgb(0xe8e0c8), 1);
        Color tint[] = {rgb(0x7a2a22), rgb(0x24468a), rgb(0x5a3c22), rgb(0x2e6e5c)};
        c.rect(x + 2, y + 2, 18, 24, tint[k]);
        // tint[k] is paired with Element(k), so the tint order follows the enum's order.
        drawElementIcon(c, Element(k), x + 1, y + 4);
      }
      break;
    }
    case 2: {  // thanks for playing: the old champion walking home at sunset
      // The sky stops at row 84, and the sun is centred on that row. Scenery drawn afterwards
      // covers the sun's lower half.
      sky(c, 84, {rgb(0x1e1638), rgb(0x5a2a5a), rgb(0xc05a5a), rgb(0xf8a860)});
      c.ellipse(150, 84, 16, 16, rgb(0xffd890));
      ridge(c, 80, 5, 0.04, 1.0, kScreenH, rgb(0x3a2040));
      // A flat ground band fills rows 90–119 in front of the ridge.
      c.rect(0, 90, kScreenW, 30, rgb(0x2a1830));
      // The silhouette with a walking stick.
      c.sprite(120, 64,
               {
                   "...oo...",
                   "..oooo..",
                   "..oooo..",
                   "...oo...",
                   "..oooo..",
                   ".oooooo.",
                   "o.oooo.o",
                   "o.oooo..o",
                   "..oooo...o",
                   "..oooo...o",
                   "..o..o...o",
                   "..o..o...o",
                   ".oo..oo..o",
               },
               {{'o', rgb(0x140c18)}});
      drawTextShaded(c, 196 - textWidth("THANK YOU", 2), 96, "THANK YOU", pal::white, rgb(0xf8c890), pal::ink,
                     2);
      drawText(c, 196 - textWidth("FOR PLAYING"), 112, "FOR PLAYING", rgb(0xf8c890));
      break;
    }
    case 3: {  // fire: a volcano at night
      sky(c, kScreenH, {rgb(0x140a14), rgb(0x3a1420), rgb(0x7a2a28)});
      stars(c, rng, 30, 50, rgb(0xffd0a0), rgb(0x7a4040));
      // The cone is a trapezoid, and a darker quadrilateral over its right flank gives it a shadow
      // side. The crater glow sits on top.
      c.polygon({{60, 120}, {120, 50}, {140, 50}, {200, 120}}, rgb(0x2a1418));
      c.polygon({{130, 50}, {140, 50}, {200, 120}, {160, 120}}, rgb(0x1c0c10));
      c.polygon({{118, 52}, {142, 52}, {136, 44}, {124, 44}}, pal::fire);
      // For each row below the crater, the lava's centre swings with sin(y·0.12), a period of
      // about 52 rows. It also drifts 1 px left every 6 rows and widens 1 px every 14 rows. At y
      // 80: 6·sin(9.6) ≈ -1, so mid = 130 - 1 - 4 = 125 and half = 1 + 2 = 3.
      for (int y = 52; y < kScreenH; ++y) {
        int mid = 130 + int(6 * std::sin(y * 0.12)) - (y - 52) / 6;
        int half = 1 + (y - 52) / 14;
        c.hline(mid - half, mid + half, y, pal::fire);
        c.set(mid, y, pal::fireLight);
      }
      glow(c, 130, 44, 30, pal::fire);
      for (int k = 0; k < 14; ++k) c.set(rng.range(110, 150), rng.range(14, 42), pal::fireLight);
      drawElementIcon(c, Element::Fire, 176, 96);
      break;
    }
    case 4: {  // water: the sea under the moon
      sky(c, 70, {rgb(0x080c20), rgb(0x142050), rgb(0x24407a)});
      stars(c, rng, 40, 50, rgb(0xffffff), rgb(0x5a6aa0));
      moon(c, 150, 30, 10, rgb(0xf0f4ff), rgb(0xc8d0e8), false);
      // The sea is a gradient from the horizon at row 70 downward, over 50 rows.
      c.vramp(0, 70, kScreenW, 50, {rgb(0x1c3a7a), rgb(0x0e2050)});
      // Wave dashes are drawn every 4 rows, 16 px apart. Each row's start is shifted by (y·3) % 13
      // so the rows don't line up: 8 at y 72 and 7 at y 76.
      for (int y = 72; y < kScreenH; y += 4)
        for (int x = (y * 3) % 13; x < kScreenW; x += 16) c.hline(x, x + 5, y, rgb(0x3a6ab0));
      // The moon's reflection is drawn every 3 rows below the moon. Its half-width grows with y %
      // 6: at y 72 it spans 146–154, and at y 75 it spans 143–157.
      for (int y = 72; y < 110; y += 3) c.hline(146 - (y % 6), 154 + (y % 6), y, rgb(0xc8d8ff));
      drawElementIcon(c, Element::Water, 176, 96);
      break;
    }
    case 5: {  // wind: clouds sailing past a windmill at dusk
      sky(c, kScreenH, {rgb(0x101828), rgb(0x2a3a58), rgb(0x5a7a8a)});
      stars(c, rng, 25, 40, rgb(0xffffff), rgb(0x6a7a9a));
      // The cloud x positions are 80, 90, 140 and 150, stepping down 12 rows each.
      for (int k = 0; k < 4; ++k)
        cloud(c, 80 + k * 30 - (k % 2) * 20, 30 + k * 12, 34, rgb(0x9ab0c0), rgb(0x6a8098));
      ridge(c, 100, 4, 0.05, 0.2, kScreenH, rgb(0x1e3a30));
      c.polygon({{150, 100}, {154, 70}, {160, 70}, {164, 100}}, rgb(0xd8d0c0));
      c.polygon({{152, 72}, {157, 64}, {162, 72}}, rgb(0x8a3a30));
      // The sails are four 18-px lines a quarter turn (about π/2) apart, rotated 0.4 rad off the
      // axes, from the hub at (157, 70).
      for (int a = 0; a < 4; ++a) {
        double t = a * 1.5707963 + 0.4;
        c.line(157, 70, 157 + int(18 * std::cos(t)), 70 + int(18 * std::sin(t)), rgb(0xf0e8d8));
      }
      drawElementIcon(c, Element::Wind, 176, 96);
      break;
    }
    default: {  // dirt: red mesas under a starry sky
      sky(c, kScreenH, {rgb(0x140e1c), rgb(0x3a2030), rgb(0x8a4a3a)});
      stars(c, rng, 40, 50, rgb(0xfff0d0), rgb(0x7a5a6a));
      moon(c, 120, 24, 5, rgb(0xfff0d0), rgb(0xe0c8a8), true);
      ridge(c, 88, 4, 0.05, 1.3, kScreenH, rgb(0x4a2a30));
      // Two buttes with striped rock and a lit rim, a cactus in front.
      const Color rock = rgb(0x8a4228), rockDark = rgb(0x5a2818), band = rgb(0xa05a34);
      // Each butte is a trapezoid with a darker quadrilateral on its right side for shade.
      c.polygon({{84, 120}, {92, 58}, {138, 58}, {146, 120}}, rock);
      c.polygon({{124, 58}, {138, 58}, {146, 120}, {128, 120}}, rockDark);
      c.polygon({{148, 120}, {154, 78}, {188, 78}, {196, 120}}, rock);
      c.polygon({{180, 78}, {188, 78}, {196, 120}, {182, 120}}, rockDark);
      // The rock bands repeat every 7 rows. Each band's left end moves out about 1 px per 8 rows
      // to follow the left slope, and the second butte's bands sit 2 rows lower.
      for (int y = 64; y < kScreenH; y += 7) {
        c.hline(92 - (y - 58) / 8, 123, y, band);
        c.hline(155 - (y - 78) / 7, 179, y + 2, band);
      }
      // A lit rim runs along each flat top.
      c.hline(92, 137, 58, rgb(0xd88a50));
      c.hline(154, 187, 78, rgb(0xd88a50));
      c.rect(0, 108, kScreenW, 12, rgb(0x3a1c14));
      // The cactus is a trunk plus two L-shaped arms made of small rectangles.
      c.rect(60, 90, 3, 18, rgb(0x3a6a3a));
      c.rect(56, 95, 2, 6, rgb(0x3a6a3a));
      c.rect(56, 100, 4, 2, rgb(0x3a6a3a));
      c.rect(65, 93, 2, 6, rgb(0x3a6a3a));
      c.rect(63, 98, 3, 2, rgb(0x3a6a3a));
      drawElementIcon(c, Element::Dirt, 176, 96);
      break;
    }
  }
  // The credits text sits over the top-left: keep it dark and even there.
  calmCorner(c, 2, 2, 72, 38);
  return c;
}

// The title is centred on x 100 at scale 4 over a plain dark fill.
Canvas makeCreditsLogo() {
  Canvas c(kScreenW, kScreenH, rgb(0x0c0a20));
  drawTextShaded(c, 100 - textWidth("KORVEL", 4) / 2, 40, "KORVEL", pal::goldLight, pal::gold, pal::ink, 4);
  return c;
}

}  // namespace ag
