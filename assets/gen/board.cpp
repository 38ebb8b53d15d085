// The duel board (element buttons, slot frames, bar sockets, hand ledge) and the three bars.
#include "art.hpp"
#include "glyphs.hpp"
#include "icons.hpp"
#include "palette.hpp"

namespace ag {
namespace {

// Geometry the duel places its pieces at, in art pixels.
constexpr int kSlotX = 55, kSlotStep = 18, kSlotW = 17, kSlotH = 23;
constexpr int kPlayerRowY = 19, kEnemyRowY = 42;
constexpr int kBarX = 55, kPlayerBarY = 11, kEnemyBarY = 65, kHealthBarW = 89, kBarH = 8;
constexpr int kSpecialX = 74, kSpecialY = 2, kSpecialW = 56;

const Color woodDark = rgb(0x3a2418), wood = rgb(0x5e3a22), woodLight = rgb(0x7a4e2c),
            woodGrain = rgb(0x4c2e1c);
const Color felt = rgb(0x1e4a3a), feltDark = rgb(0x173a2e), feltLight = rgb(0x285c48);

void planks(Canvas& c, int x, int y, int w, int h, int seed) {
  Rng rng{std::uint32_t(seed)};
  c.rect(x, y, w, h, wood);
  for (int j = y; j < y + h; j += 6) {
    c.hline(x, x + w - 1, j, woodDark);
    // Grain streaks and the odd knot.
    for (int k = 0; k < w / 10; ++k) {
      int gx = x + rng.range(0, w - 8), gy = j + rng.range(2, 4);
      c.hline(gx, gx + rng.range(3, 8), gy, woodGrain);
    }
    c.hline(x, x + w - 1, j + 1, woodLight);
    int seam = x + rng.range(0, w - 1);
    c.vline(seam, j + 1, j + 5, woodDark);
  }
}

struct ButtonLook {
  Element element;
  Color face, faceDark, rim;
};

void elementButton(Canvas& c, int x0, int y0, int x1, int y1, const ButtonLook& b) {
  int w = x1 - x0 + 1, h = y1 - y0 + 1;
  // Stone socket, then a raised plate tinted by the element, then the icon.
  c.roundRect(x0, y0, w, h, pal::ink, 2);
  c.roundRect(x0 + 1, y0 + 1, w - 2, h - 2, rgb(0x6a6a78), 1);
  c.hline(x0 + 2, x1 - 2, y0 + 1, rgb(0x9a9aa8));
  c.hline(x0 + 2, x1 - 2, y1 - 1, rgb(0x3c3c48));
  c.roundRect(x0 + 3, y0 + 3, w - 6, h - 6, b.rim, 1);
  c.vramp(x0 + 4, y0 + 4, w - 8, h - 8, {b.face, b.faceDark});
  // Rivets in the corners.
  for (auto [rx, ry] : {std::pair{x0 + 2, y0 + 2}, std::pair{x1 - 2, y0 + 2}, std::pair{x0 + 2, y1 - 2},
                        std::pair{x1 - 2, y1 - 2}})
    c.set(rx, ry, rgb(0xb8b8c4));
  drawElementIcon(c, b.element, x0 + (w - 20) / 2, y0 + (h - 20) / 2);
}

void slotFrame(Canvas& c, int x, int y, Color line, Color fill, Color corner) {
  c.rect(x + 1, y + 1, kSlotW - 2, kSlotH - 2, fill);
  c.roundRect(x, y, kSlotW, kSlotH, line, 1);
  c.roundRect(x + 1, y + 1, kSlotW - 2, kSlotH - 2, fill, 1);
  // Dashed inner line: a place waiting for a card.
  for (int i = x + 3; i < x + kSlotW - 3; i += 2) {
    c.set(i, y + 2, corner);
    c.set(i, y + kSlotH - 3, corner);
  }
  for (int j = y + 4; j < y + kSlotH - 4; j += 2) {
    c.set(x + 2, j, corner);
    c.set(x + kSlotW - 3, j, corner);
  }
}

void heart(Canvas& c, int x, int y, Color body, Color light) {
  c.sprite(x, y,
           {
               ".oo.oo.",
               "obbobbo",
               "oblbbbo",
               "obbbbbo",
               ".obbbo.",
               "..obo..",
               "...o...",
           },
           {{'o', pal::ink}, {'b', body}, {'l', light}});
}

void star(Canvas& c, int x, int y) {
  c.sprite(x, y,
           {
               "...o...",
               "..oyo..",
               "ooyyyoo",
               "oywyyyo",
               ".oyyyo.",
               ".oyoyo.",
               ".oo.oo.",
           },
           {{'o', pal::ink}, {'y', pal::gold}, {'w', pal::goldLight}});
}

void barSocket(Canvas& c, int x, int y, int w) {
  c.roundRect(x - 1, y - 1, w + 2, kBarH + 2, rgb(0x0c0a12), 1);
}

}  // namespace

Canvas makeDuelBoard() {
  Canvas c(kScreenW, kScreenH);
  planks(c, 0, 0, kScreenW, kScreenH, 17);

  // Felt mat under the two rows of slots and the bars, with a gold-stitched edge.
  c.roundRect(43, 0, 114, 75, woodDark, 2);
  c.rect(45, 0, 110, 73, felt);
  c.dither(45, 0, 110, 73, felt, feltDark, 3);
  c.frame(45, -1, 110, 74, pal::goldDark);
  for (int i = 47; i < 154; i += 3) c.set(i, 71, pal::gold);
  // Two halves: the player's side is lit a touch warmer than the opponent's.
  c.dither(46, 42, 108, 23, felt, rgb(0x2a3a36), 4);
  c.hline(46, 153, 41, feltLight);

  // Element buttons exactly over the duel's click areas.
  elementButton(c, 4, 3, 40, 35, {Element::Fire, rgb(0x7a2a22), rgb(0x4a1618), pal::fire});
  elementButton(c, 4, 40, 40, 71, {Element::Water, rgb(0x24468a), rgb(0x142850), pal::water});
  elementButton(c, 158, 4, 194, 35, {Element::Dirt, rgb(0x5a3c22), rgb(0x352214), pal::dirt});
  elementButton(c, 158, 40, 194, 71, {Element::Wind, rgb(0x2e6e5c), rgb(0x1a4238), pal::wind});

  // Sockets for the bars with their emblems.
  barSocket(c, kBarX, kPlayerBarY, kHealthBarW);
  barSocket(c, kBarX, kEnemyBarY, kHealthBarW);
  barSocket(c, kSpecialX, kSpecialY, kSpecialW);
  heart(c, 47, kPlayerBarY, rgb(0x58c048), rgb(0xb0f0a0));
  heart(c, 47, kEnemyBarY, pal::red, rgb(0xff9090));
  star(c, 66, kSpecialY + 1);
  drawSmallText(c, 146, kPlayerBarY + 2, "YOU", rgb(0xb0f0a0));
  drawSmallText(c, 146, kEnemyBarY + 2, "FOE", rgb(0xff9090));

  for (int i = 0; i < 5; ++i) {
    slotFrame(c, kSlotX + kSlotStep * i, kPlayerRowY, rgb(0x8ab0c8), rgb(0x16382c), rgb(0x4a7a80));
    slotFrame(c, kSlotX + kSlotStep * i, kEnemyRowY, rgb(0xc88a8a), rgb(0x2a2a2a), rgb(0x805050));
  }

  // The hand rests on a ledge along the bottom; only its margins and the gaps between cards show.
  c.rect(0, 73, kScreenW, 47, woodDark);
  c.hline(0, kScreenW - 1, 73, woodLight);
  c.hline(0, kScreenW - 1, 74, wood);
  for (int i = 0; i < 5; ++i) c.roundRect(13 + 35 * i, 74, 34, 46, rgb(0x24160e), 2);  // card-shaped hollows
  return c;
}

Canvas makeBar(Bar bar, bool full) {
  const int w = bar == Bar::Special ? kSpecialW : kHealthBarW;
  Canvas c(w, kBarH);
  Color top = 0, mid = 0, low = 0;
  switch (bar) {
    case Bar::Player:
      top = rgb(0xb0f0a0), mid = pal::green, low = pal::greenDark;
      break;
    case Bar::Enemy:
      top = rgb(0xff9a8a), mid = pal::red, low = pal::redDark;
      break;
    case Bar::Special:
      top = rgb(0xf0c8ff), mid = pal::purple, low = pal::purpleDark;
      break;
  }
  // Both pictures share the frame; the game shows the full one's left part over the empty one.
  c.roundRect(0, 0, w, kBarH, pal::ink, 1);
  if (full) {
    c.hline(1, w - 2, 1, top);
    c.rect(1, 2, w - 2, 3, mid);
    c.hline(1, w - 2, 5, low);
    c.hline(1, w - 2, 6, low);
    for (int i = 3; i < w - 2; i += 6) c.set(i, 2, top);  // glints
  } else {
    c.rect(1, 1, w - 2, kBarH - 2, rgb(0x241a26));
    c.hline(1, w - 2, 1, rgb(0x120c16));
    c.hline(1, w - 2, 6, rgb(0x34283a));
  }
  if (bar == Bar::Special) {
    // Seven equal cells, so each gained step fills exactly one.
    for (int k = 1; k < 7; ++k) c.vline(k * 8, 1, kBarH - 2, full ? low : pal::ink);
  }
  return c;
}

}  // namespace ag
