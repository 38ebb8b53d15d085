// The card sheet (six card types by four elements), the selection shade and the "double" mark.
#include <tuple>

#include "art.hpp"
#include "icons.hpp"
#include "palette.hpp"

namespace ag {
namespace {

constexpr int kCardW = 34;
constexpr int kCardH = 46;

struct ElementLook {
  Color border, borderLight, borderDark;
  Color fieldTop, fieldBottom, fieldPattern;
};

ElementLook look(Element e) {
  switch (e) {
    case Element::Fire:
      return {pal::fire, rgb(0xff9a50), pal::fireDark, rgb(0x5a1822), rgb(0x8a2a26), rgb(0x6e2024)};
    case Element::Water:
      return {pal::water, rgb(0x70a8f0), pal::waterDark, rgb(0x142650), rgb(0x1e4288), rgb(0x1a346c)};
    case Element::Dirt:
      return {pal::dirt, pal::dirtLight, pal::dirtDark, rgb(0x2e2014), rgb(0x553820), rgb(0x412a18)};
    case Element::Wind:
      return {pal::wind, pal::windLight, pal::windDark, rgb(0x1e4a44), rgb(0x2e6e5c), rgb(0x285e50)};
  }
  return {};
}

// One gem per point of power along the bottom plaque.
void pip(Canvas& c, int x, int y) {
  c.sprite(x, y,
           {
               "...o...",
               "..oyo..",
               ".oywyo.",
               "oywyyyo",
               ".oyyyo.",
               "..oyo..",
               "...o...",
           },
           {{'o', pal::goldDark}, {'y', pal::gold}, {'w', pal::goldLight}});
}

void drawCard(Canvas& c, int ox, int oy, Element e, int type) {
  const ElementLook L = look(e);
  const int power = type / 2 + 1;
  const bool ornate = type % 2 == 1;  // the second type of each power wears gold and a patterned field
  const Color trim = ornate ? pal::gold : rgb(0xc8ccd8);
  const Color trimDark = ornate ? pal::goldDark : rgb(0x7c8094);

  c.roundRect(ox, oy, kCardW, kCardH, pal::ink, 2);
  c.roundRect(ox + 1, oy + 1, kCardW - 2, kCardH - 2, L.border, 1);
  // Light on the top-left edges, shade on the bottom-right: the card reads as a raised tile.
  c.hline(ox + 2, ox + kCardW - 3, oy + 1, L.borderLight);
  c.vline(ox + 1, oy + 2, oy + kCardH - 3, L.borderLight);
  c.hline(ox + 2, ox + kCardW - 3, oy + kCardH - 2, L.borderDark);
  c.vline(ox + kCardW - 2, oy + 2, oy + kCardH - 3, L.borderDark);
  c.frame(ox + 2, oy + 2, kCardW - 4, kCardH - 4, trim);

  int fx = ox + 3, fy = oy + 3, fw = kCardW - 6, fh = kCardH - 6;
  c.vramp(fx, fy, fw, fh, {L.fieldTop, L.fieldBottom});
  if (ornate) {
    for (int j = 0; j < fh; ++j)
      for (int i = 0; i < fw; ++i)
        if ((i + j) % 6 == 0 || (i - j + 60) % 6 == 0) c.set(fx + i, fy + j, L.fieldPattern);
  }
  // A soft halo behind the icon; stronger cards glow brighter.
  // The wind icon is itself pale, so its halo stays dimmer.
  const double glow = (e == Element::Wind ? 0.07 : 0.15) + (e == Element::Wind ? 0.06 : 0.12) * power;
  const Color halo = mix(L.fieldBottom, L.borderLight, glow);
  c.ellipse(ox + 17, oy + 18, 11.5, 11.5, mix(L.fieldBottom, halo, 0.5));
  c.ellipse(ox + 17, oy + 18, 9.5, 9.5, halo);

  drawElementIcon(c, e, ox + 7, oy + 8);

  // Power numeral in the top-left badge, the way playing cards carry their value.
  c.roundRect(ox + 3, oy + 3, 7, 9, pal::ink, 1);
  c.frame(ox + 4, oy + 4, 5, 7, trimDark);
  c.rect(ox + 5, oy + 5, 3, 5, pal::ink);
  drawDigit(c, ox + 5, oy + 5, power, pal::goldLight);

  // Bottom plaque with the power gems.
  int px = ox + 4, py = oy + 32, pw = kCardW - 8, ph = 11;
  c.roundRect(px, py, pw, ph, pal::ink, 1);
  c.hline(px + 1, px + pw - 2, py + 1, trimDark);
  const int gap = 8;
  int start = ox + 17 - (power * gap - 1) / 2;
  for (int k = 0; k < power; ++k) pip(c, start + k * gap, py + 3);

  if (ornate) {
    // Gold corner flourishes.
    for (auto [cx, cy, sx, sy] : {std::tuple{ox + 30, oy + 3, -1, 1}, std::tuple{ox + 3, oy + 42, 1, -1},
                                  std::tuple{ox + 30, oy + 42, -1, -1}}) {
      c.set(cx, cy, pal::gold);
      c.set(cx + sx, cy, pal::gold);
      c.set(cx, cy + sy, pal::gold);
      c.set(cx + 2 * sx, cy, pal::goldDark);
      c.set(cx, cy + 2 * sy, pal::goldDark);
    }
  }
}

}  // namespace

Canvas makeCardSheet() {
  Canvas sheet(210, 185);
  for (int e = 0; e < 4; ++e)
    for (int type = 0; type < 6; ++type) drawCard(sheet, 35 * type + 1, 46 * e + 1, Element(e), type);
  return sheet;
}

Canvas makeCardShade() {
  // Veils the picked-up hand card and rims it, so the player sees which card is in hand.
  Canvas c(kCardW, kCardH);
  c.roundRect(0, 0, kCardW, kCardH, pal::goldLight, 2);
  c.roundRect(1, 1, kCardW - 2, kCardH - 2, rgba(0x000000, 150), 1);
  c.frame(1, 1, kCardW - 2, kCardH - 2, rgba(0x000000, 150));
  return c;
}

Canvas makeDoubleMark() {
  Canvas c(kCardW, kCardH);
  // A glowing rim around the whole card ...
  c.roundRect(0, 0, kCardW, kCardH, pal::gold, 2);
  c.roundRect(1, 1, kCardW - 2, kCardH - 2, kClear, 1);
  for (int i = 3; i < kCardW - 3; i += 4) {
    c.set(i, 1, pal::goldLight);
    c.set(i + 1, kCardH - 2, pal::goldLight);
  }
  // ... and a burst badge with "x2" at the top right, above the power numeral's opposite corner.
  c.polygon({{21, 1}, {33, 1}, {33, 13}, {31, 15}, {19, 15}, {19, 3}}, pal::ink);
  c.roundRect(20, 2, 13, 13, pal::red, 2);
  c.roundRect(21, 3, 11, 11, rgb(0xf05050), 1);
  c.hline(22, 30, 3, rgb(0xff9090));
  c.sprite(22, 5,
           {
               "#...#.###.",
               ".#.#.....#",
               "..#....##.",
               ".#.#..#...",
               "#...#.####",
           },
           {{'#', pal::white}});
  return c;
}

}  // namespace ag
