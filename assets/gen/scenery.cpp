// Scene building blocks; all positions are art pixels of the 200 x 120 picture.
#include "scenery.hpp"

#include <cmath>

#include "art.hpp"

namespace ag {

// Fills the picture from row kPanelTop (86) down to the bottom. Rows 86 to 89 then get four edge
// lines: ink, the accent, a blend of accent and panel, and a faint highlight. The portrait frame
// comes last.
void dialoguePanel(Canvas& c, Color accent) {
  const int w = c.width();
  c.rect(0, kPanelTop, w, kScreenH - kPanelTop, pal::panel);
  c.hline(0, w - 1, kPanelTop, pal::ink);
  c.hline(0, w - 1, kPanelTop + 1, accent);
  c.hline(0, w - 1, kPanelTop + 2, mix(accent, pal::panel, 0.6));
  // A faint lighter band under the edge; the rest stays flat so white text reads everywhere.
  c.hline(0, w - 1, kPanelTop + 3, pal::panelHi);
  // Portrait frame around the face at (3, 90), 32 x 30.
  c.rect(2, 89, 34, 31, pal::ink);
  c.frame(2, 89, 34, 32, pal::panelRim);
  // Overdraws the frame's right side with ink.
  c.vline(35, 90, kScreenH - 1, pal::ink);  // no bright edge right where the text begins
  // Resetting the two top corner pixels to the panel colour rounds the frame's corners.
  c.set(2, 89, pal::panel);
  c.set(35, 89, pal::panel);
  // Corner studs at the right end, away from the text.
  c.set(w - 3, kPanelTop + 5, pal::panelRim);
  c.set(w - 3, kScreenH - 3, pal::panelRim);
}

// A vertical colour ramp over the full width for rows 0 to height - 1.
void sky(Canvas& c, int height, const std::vector<Color>& ramp) { c.vramp(0, 0, c.width(), height, ramp); }

// Each star takes a random position. One star in six becomes a bright centre with four dim arms;
// the rest are single pixels, dim two times in three. The branch changes how many numbers are
// drawn, so any later user of the same rng sees a different sequence if count or order changes
// here.
void stars(Canvas& c, Rng& rng, int count, int maxY, Color bright, Color dim) {
  for (int k = 0; k < count; ++k) {
    int x = rng.range(0, c.width() - 1), y = rng.range(0, maxY);
    if (rng.range(0, 5) == 0) {
      c.set(x, y, bright);
      c.set(x - 1, y, dim);
      c.set(x + 1, y, dim);
      c.set(x, y - 1, dim);
      c.set(x, y + 1, dim);
    } else {
      c.set(x, y, rng.range(0, 2) ? dim : bright);
    }
  }
}

// Tests the disc at pixel centres (i + 0.5), scanning a box one pixel larger than the radius. For
// a crescent, a second disc of radius 0.85r, offset right by r/2 and up by r/4, is cut out,
// leaving the lower-left rim. A full moon instead gets three shaded ellipses as markings.
void moon(Canvas& c, int x, int y, double r, Color light, Color shadowSide, bool crescent) {
  auto inside = [](double px, double py, double cx, double cy, double rr) {
    return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= rr * rr;
  };
  for (int j = int(y - r) - 1; j <= int(y + r) + 1; ++j)
    for (int i = int(x - r) - 1; i <= int(x + r) + 1; ++i) {
      double px = i + 0.5, py = j + 0.5;
      if (!inside(px, py, x, y, r)) continue;
      if (crescent && inside(px, py, x + r * 0.5, y - r * 0.25, r * 0.85)) continue;
      c.set(i, j, light);
    }
  if (!crescent) {
    c.ellipse(x - r * 0.3, y - r * 0.2, r * 0.25, r * 0.2, shadowSide);
    c.ellipse(x + r * 0.35, y + r * 0.3, r * 0.3, r * 0.25, shadowSide);
    c.ellipse(x - r * 0.1, y + r * 0.5, r * 0.15, r * 0.12, shadowSide);
  }
}

// Three overlapping puffs, with the middle one tallest and highest. A flat rectangle under them
// gives the cloud a level base, and a shade line along row y + 4 marks its underside. With w = 36
// at x = 20, the puffs centre near x 30.8, 39.8 and 48.1.
void cloud(Canvas& c, int x, int y, int w, Color body, Color shade) {
  c.ellipse(x + w * 0.3, y + 1, w * 0.22, 3.5, body);
  c.ellipse(x + w * 0.55, y - 1, w * 0.25, 4.5, body);
  c.ellipse(x + w * 0.78, y + 1.5, w * 0.2, 3, body);
  c.rect(x + int(w * 0.12), y + 1, int(w * 0.8), 3, body);
  c.hline(x + int(w * 0.14), x + int(w * 0.9), y + 4, shade);
}

// Three sines weighted 0.6, 0.3 and 0.1 sum to at most amp in size, so the top stays within baseY
// ± amp. With baseY 58 and amp 6, tops fall between rows 52 and 64. Each column is filled from its
// top down to `bottom`.
void ridge(Canvas& c, int baseY, double amp, double freq, double phase, int bottom, Color color) {
  for (int x = 0; x < c.width(); ++x) {
    double h = amp * (0.6 * std::sin(x * freq + phase) + 0.3 * std::sin(x * freq * 2.3 + phase * 1.7) +
                      0.1 * std::sin(x * freq * 5.1 + phase * 0.3));
    int top = int(std::lround(baseY - h));
    c.vline(x, top, bottom, color);
  }
}

// Pixels whose centres lie inside the radius are blended with glowColor at weight 0.27 in the
// inner 40%, 0.18 out to 70% and 0.09 beyond. Because it blends whatever is already there, it
// belongs after the background, and overlapping glows stack.
void glow(Canvas& c, int cx, int cy, int radius, Color glowColor) {
  // Three flat rings rather than a smooth falloff: light in pixel art comes in bands.
  for (int j = cy - radius; j <= cy + radius; ++j)
    for (int i = cx - radius; i <= cx + radius; ++i) {
      double d = std::hypot(i + 0.5 - cx, j + 0.5 - cy) / radius;
      if (d > 1.0) continue;
      int band = d < 0.4 ? 3 : d < 0.7 ? 2 : 1;
      c.set(i, j, mix(c.get(i, j), glowColor, 0.09 * band));
    }
}

// The trunk is drawn first, then a dark crown ellipse as the shaded back, two leaf blobs over it
// and a small pale highlight on the upper left. Size 28 gives a crown radius r = 15.4, centred at
// baseY - 28 - 6.16.
void tree(Canvas& c, int x, int baseY, int size, Color leaf, Color leafDark, Color trunk) {
  c.rect(x - 1, baseY - size, 3, size, trunk);
  c.set(x + 1, baseY - size / 2, mix(trunk, pal::ink, 0.4));
  double r = size * 0.55;
  double cy = baseY - size - r * 0.4;
  c.ellipse(x, cy + r * 0.2, r * 1.05, r * 0.8, leafDark);
  c.ellipse(x - r * 0.35, cy, r * 0.65, r * 0.6, leaf);
  c.ellipse(x + r * 0.3, cy - r * 0.3, r * 0.6, r * 0.55, leaf);
  c.ellipse(x - r * 0.4, cy - r * 0.35, r * 0.25, r * 0.2, mix(leaf, rgb(0xffffff), 0.25));
}

// Three overlapping triangle tiers, each lower and wider than the one above, with the right half
// of each tier repainted dark. Tier k starts at baseY - h + k*h/4, is 0.45h tall and has a
// half-width of (k + 1) * 0.13h + 1 at its base.
void pine(Canvas& c, int x, int baseY, int h, Color leaf, Color leafDark) {
  c.rect(x, baseY - 3, 1, 3, rgb(0x3a2418));
  for (int k = 0; k < 3; ++k) {
    double top = baseY - h + k * h * 0.25, bot = top + h * 0.45;
    double half = (k + 1) * h * 0.13 + 1;
    c.polygon({{x + 0.5, top}, {x + 0.5 + half, bot}, {x + 0.5 - half, bot}}, leaf);
    c.polygon({{x + 0.5, top}, {x + 0.5 + half, bot}, {x + 0.5, bot}}, leafDark);
  }
}

// The roof is w/2 - 1 pixels high and overhangs two pixels on each side, with its right half in
// the dark colour. A chimney is drawn before the roof so the roof covers its foot.
void house(Canvas& c, int x, int baseY, int w, int h, Color wall, Color wallDark, Color roof, Color roofDark,
           Color window, bool chimney) {
  int top = baseY - h;
  c.rect(x, top, w, h, wall);
  c.rect(x + w - 2, top, 2, h, wallDark);
  int roofH = w / 2 - 1;
  if (chimney) c.rect(x + w - 6, top - roofH + 1, 3, roofH, roofDark);
  c.polygon({{x - 2.0, top + 0.0}, {x + w / 2.0, top - double(roofH)}, {x + w + 2.0, top + 0.0}}, roof);
  c.polygon({{x + w / 2.0, top - double(roofH)}, {x + w + 2.0, top + 0.0}, {x + w / 2.0, top + 0.0}},
            roofDark);
  c.hline(x - 2, x + w + 1, top, mix(roofDark, pal::ink, 0.4));
  // Door and windows.
  int door = x + w / 2 - 2;
  c.rect(door, baseY - 7, 4, 7, mix(wallDark, pal::ink, 0.5));
  c.set(door + 3, baseY - 4, window);
  // Windows are tried every eight pixels along the wall, each 4 x 4 with cross bars.
  for (int wx = x + 2; wx + 4 <= x + w - 2; wx += 8) {
    // Skips any window whose columns would come within one pixel of the four-pixel door.
    if (wx + 4 > door - 1 && wx < door + 5) continue;
    c.rect(wx, baseY - h + 4, 4, 4, window);
    c.hline(wx, wx + 3, baseY - h + 5, mix(window, wallDark, 0.4));
    c.vline(wx + 1, baseY - h + 4, baseY - h + 7, mix(window, wallDark, 0.4));
  }
}

// Grass uses its own generator from `seed`, so it never advances a caller's Rng. After the base
// fill, about width * h / 6 two-pixel blades are scattered across rows y to y + h - 1.
void grass(Canvas& c, int y, int h, Color base, Color dark, Color light, int seed) {
  Rng rng{std::uint32_t(seed)};
  c.rect(0, y, c.width(), h, base);
  for (int k = 0; k < c.width() * h / 6; ++k) {
    int gx = rng.range(0, c.width() - 1), gy = rng.range(y + 1, y + h - 1);
    c.set(gx, gy, dark);
    c.set(gx, gy - 1, rng.range(0, 3) ? dark : light);
  }
}

}  // namespace ag
