// The eleven speaker portraits (32 x 30), each told apart by silhouette, hair and colours.
#include "art.hpp"
#include "palette.hpp"

namespace ag {
namespace {

constexpr int kW = 32, kH = 30;
const Color kOutline = rgb(0x1a1220);

struct Skin {
  Color base, shade;
};
const Skin kFair{pal::skinA, pal::skinAShade};
const Skin kWarm{pal::skinB, pal::skinBShade};
const Skin kDeep{pal::skinC, pal::skinCShade};
const Skin kAged{pal::skinOld, pal::skinOldShade};

// Portrait ground: a two-tone wash with a darker rim, the bottom left open to the panel below.
Canvas backdrop(Color top, Color bottom) {
  Canvas c(kW, kH);
  c.vramp(0, 0, kW, kH, {top, bottom});
  Color rim = mix(bottom, kOutline, 0.55);
  c.hline(0, kW - 1, 0, rim);
  c.vline(0, 0, kH - 1, rim);
  c.vline(kW - 1, 0, kH - 1, rim);
  return c;
}

// Shoulders and chest: a trapezoid whose top edge sits at `top`, half as wide as `half`.
void torso(Canvas& f, int top, int half, Color cloth, Color clothDark) {
  f.polygon({{16.0 - half + 3, double(top)},
             {16.0 + half - 3, double(top)},
             {16.0 + half, top + 4.0},
             {16.0 + half, 30.0},
             {16.0 - half, 30.0},
             {16.0 - half, top + 4.0}},
            cloth);
  f.polygon({{16.0 + half - 3, double(top)}, {16.0 + half, top + 4.0}, {16.0 + half, 30.0}, {19.0, 30.0}},
            clothDark);
}

void neck(Canvas& f, const Skin& s, int top, int bottom) {
  f.rect(13, top, 6, bottom - top + 1, s.base);
  f.rect(13, top, 6, 2, s.shade);
}

// Head as an ellipse with a narrower jaw; shade on the far cheek.
void head(Canvas& f, const Skin& s, double cy = 14.0, double rx = 6.5, double ry = 7.5) {
  f.ellipse(16.0, cy, rx, ry, s.base);
  f.polygon({{16.0 - rx + 0.5, cy + 1},
             {16.0 + rx - 0.5, cy + 1},
             {16.0 + rx - 2.5, cy + ry + 0.5},
             {16.0 - rx + 2.5, cy + ry + 0.5}},
            s.base);
  for (int j = int(cy - ry); j <= int(cy + ry + 1); ++j) {
    int last = -1;
    for (int i = 16; i < kW; ++i)
      if (f.get(i, j) == s.base) last = i;
    if (last > 0) f.set(last, j, s.shade);
  }
}

void ears(Canvas& f, const Skin& s, int y, double rx = 6.5) {
  int l = int(16.0 - rx) - 1, r = int(16.0 + rx);
  f.rect(l, y, 1, 3, s.base);
  f.rect(r, y, 1, 3, s.shade);
}

enum class Eyes { Open, Big, Narrow, Closed, Sleepy };

void eyes(Canvas& f, int y, Eyes kind, Color iris, const Skin& s) {
  const Color white = rgb(0xfaf6f0);
  switch (kind) {
    case Eyes::Open:
      for (int side : {0, 1}) {
        int x = side ? 18 : 12;
        f.set(x + (side ? 1 : 0), y, white);
        f.set(x + (side ? 0 : 1), y, iris);
        f.set(x + (side ? 0 : 1), y + 1, kOutline);
        f.set(x + (side ? 1 : 0), y + 1, white);
      }
      break;
    case Eyes::Big:
      for (int x : {11, 18}) {
        f.rect(x, y - 1, 3, 3, kOutline);
        f.rect(x + 1, y, 2, 2, iris);
        f.set(x + 1, y - 1, rgb(0xffffff));
      }
      break;
    case Eyes::Narrow:
      for (int x : {12, 18}) {
        f.hline(x, x + 1, y, kOutline);
        f.set(x + (x < 16 ? 1 : 0), y + 1, iris);
        f.set(x + (x < 16 ? 0 : 1), y + 1, s.shade);
      }
      break;
    case Eyes::Closed:
      for (int x : {12, 18}) {
        f.hline(x, x + 1, y + 1, kOutline);
        f.set(x + (x < 16 ? -1 : 2), y, kOutline);
      }
      break;
    case Eyes::Sleepy:
      for (int x : {12, 18}) {
        f.hline(x, x + 1, y, s.shade);
        f.hline(x, x + 1, y + 1, kOutline);
        f.set(x + (x < 16 ? 1 : 0), y + 1, iris);
      }
      break;
  }
}

void brows(Canvas& f, int y, Color c, int tilt = 0, int len = 2) {
  // tilt > 0: inner ends lower (stern); tilt < 0: inner ends higher (worried or kind).
  for (int k = 0; k < len; ++k) {
    int lift = tilt == 0 ? 0 : (tilt > 0 ? (k == len - 1 ? 1 : 0) : (k == len - 1 ? -1 : 0));
    f.set(15 - len + k, y + lift, c);
    f.set(16 + len - k, y + lift, c);  // mirror image of the left brow
  }
}

void nose(Canvas& f, const Skin& s, int y) {
  f.set(16, y, s.shade);
  f.set(16, y + 1, s.shade);
  f.set(15, y + 1, s.shade);
}

void mouth(Canvas& f, int y, Color c, int half = 2, bool smile = false) {
  f.hline(16 - half, 15 + half, y, c);
  if (smile) {
    f.set(16 - half - 1, y - 1, c);
    f.set(15 + half + 1, y - 1, c);
  }
}

Canvas finish(Canvas back, Canvas figure) {
  figure.outline(kOutline);
  back.blit(figure, 0, 0);
  return back;
}

// ---- The characters -------------------------------------------------------------------------

// The old champion: bald crown, white tufts, a great white beard and a green travelling coat.
Canvas duziz() {
  Canvas f(kW, kH);
  const Color hair = rgb(0xeeeef4), hairShade = rgb(0xb4b4c8), coat = rgb(0x4c6e3c), coatDark = rgb(0x34502a);
  torso(f, 22, 13, coat, coatDark);
  f.polygon({{12, 22}, {20, 22}, {17, 30}, {15, 30}}, rgb(0xd8c8a0));  // shirt
  head(f, kAged, 13.5, 6.5, 7.5);
  ears(f, kAged, 12);
  // Tufts over the ears, the crown left bare.
  f.ellipse(9.5, 11.5, 2.2, 3.0, hair);
  f.ellipse(22.5, 11.5, 2.2, 3.0, hairShade);
  f.set(9, 9, hair);
  f.set(22, 9, hairShade);
  f.hline(13, 15, 7, pal::skinOld);
  f.set(12, 8, rgb(0xfff0dc));
  f.set(13, 7, rgb(0xfff0dc));  // shine on the bald crown
  // Beard from cheek to chest, moustache over it.
  f.polygon({{9.5, 14}, {22.5, 14}, {22, 19}, {19, 25}, {16, 27}, {13, 25}, {10, 19}}, hair);
  f.polygon({{19, 17}, {22.5, 14}, {22, 19}, {19, 25}, {16, 27}}, hairShade);
  f.rect(11, 12, 10, 2, kAged.base);
  f.rect(12, 14, 8, 3, kAged.base);
  f.hline(13, 18, 17, hair);
  f.hline(12, 19, 18, hair);
  f.set(12, 17, hair);
  f.set(19, 17, hair);
  f.hline(15, 16, 19, rgb(0x9a5a50));  // a glimpse of the mouth under the moustache
  eyes(f, 13, Eyes::Closed, rgb(0x3a2a20), kAged);
  f.hline(11, 13, 11, hair);
  f.hline(18, 20, 11, hair);  // bushy brows
  f.set(11, 12, hair);
  f.set(20, 12, hair);
  nose(f, kAged, 15);
  f.set(16, 16, rgb(0xe89888));
  return finish(backdrop(rgb(0xe8a860), rgb(0x9a5a3a)), f);
}

// The bold boy: messy orange spikes, freckles, a wide grin and a blue shirt.
Canvas littleBoy() {
  Canvas f(kW, kH);
  const Color hair = rgb(0xf07830), hairDark = rgb(0xb04818);
  torso(f, 24, 11, rgb(0x3a70d0), rgb(0x2a50a0));
  f.rect(14, 24, 4, 1, rgb(0xf4f4f0));
  neck(f, kFair, 21, 24);
  head(f, kFair, 15.5, 6.5, 6.5);
  ears(f, kFair, 15);
  // Spikes fanning out above the head.
  f.polygon({{8.5, 15},
             {7, 8},
             {10, 10},
             {10, 5},
             {13, 8},
             {15, 3},
             {17, 7},
             {20, 4},
             {21, 9},
             {25, 7},
             {23.5, 15},
             {22, 12},
             {10, 12}},
            hair);
  f.polygon({{20, 4}, {21, 9}, {25, 7}, {23.5, 15}, {22, 12}, {18, 11}}, hairDark);
  f.polygon({{10, 12}, {12, 10}, {14, 13}, {16, 10}, {18, 13}, {20, 10}, {22, 12.5}, {22, 11}, {10, 11}},
            hair);
  eyes(f, 15, Eyes::Big, rgb(0x3a7a3a), kFair);
  f.hline(11, 13, 13, hairDark);
  f.hline(18, 20, 13, hairDark);
  for (auto [x, y] : {std::pair{11, 18}, std::pair{13, 19}, std::pair{18, 19}, std::pair{20, 18}})
    f.set(x, y, rgb(0xd07850));  // freckles
  // Open grin.
  f.hline(13, 18, 19, kOutline);
  f.hline(14, 17, 20, rgb(0xc04040));
  f.hline(14, 17, 19, rgb(0xffffff));
  f.set(12, 18, kOutline);
  f.set(19, 18, kOutline);
  return finish(backdrop(rgb(0x88c8f0), rgb(0x4a88c0)), f);
}

// The thoughtful boy: red cap turned backwards, dark bowl of hair, green striped shirt, round glasses.
Canvas littleBoy2() {
  Canvas f(kW, kH);
  const Color hair = rgb(0x4a2e1c), cap = rgb(0xd03a3a), capDark = rgb(0x902428);
  torso(f, 24, 11, rgb(0x4aa050), rgb(0x347a3c));
  for (int y = 26; y < 30; y += 2) f.hline(6, 25, y, rgb(0xe8e0a0));  // stripes
  neck(f, kFair, 21, 24);
  head(f, kFair, 15.5, 6.5, 6.5);
  ears(f, kFair, 15);
  f.ellipse(16.0, 11.5, 7.5, 4.5, hair);
  f.rect(9, 11, 2, 4, hair);
  f.rect(21, 11, 2, 4, hair);
  // Cap with its peak sticking out behind, to the right.
  f.ellipse(16.0, 9.5, 7.0, 4.0, cap);
  f.rect(9, 9, 14, 2, cap);
  f.polygon({{21, 9}, {27, 10}, {27, 12}, {21, 12}}, capDark);
  f.hline(10, 21, 11, capDark);
  f.set(15, 6, pal::white);
  f.set(16, 6, pal::white);
  // A fringe under the cap.
  f.rect(10, 12, 12, 1, hair);
  f.set(11, 13, hair);
  f.set(13, 13, hair);
  // Round glasses.
  f.frame(10, 14, 5, 4, rgb(0x303040));
  f.frame(17, 14, 5, 4, rgb(0x303040));
  f.hline(15, 16, 15, rgb(0x303040));
  f.rect(11, 15, 3, 2, rgb(0xe0f0ff));
  f.rect(18, 15, 3, 2, rgb(0xe0f0ff));
  f.set(12, 16, kOutline);
  f.set(19, 16, kOutline);
  mouth(f, 20, rgb(0xa04848), 1);
  f.set(16, 18, kFair.shade);
  return finish(backdrop(rgb(0xb8e098), rgb(0x68a858)), f);
}

// The registrar: auburn hair in a bun, small official cap, glasses, navy uniform with a gold badge.
Canvas registrar() {
  Canvas f(kW, kH);
  const Color hair = rgb(0x8a3a22), hairDark = rgb(0x5e2416), navy = rgb(0x2a3868), navyDark = rgb(0x1c2648);
  torso(f, 23, 13, navy, navyDark);
  f.polygon({{13, 23}, {19, 23}, {16, 27}}, rgb(0xf4f4f0));  // collar
  f.set(16, 25, pal::red);
  f.rect(21, 26, 2, 2, pal::gold);  // badge
  neck(f, kFair, 20, 23);
  f.ellipse(16.0, 5.5, 3.5, 3.0, hair);  // bun
  f.ellipse(17.0, 6.0, 1.5, 1.5, hairDark);
  head(f, kFair, 13.5, 6.5, 7.0);
  f.ellipse(16.0, 10.0, 7.5, 4.5, hair);
  f.rect(9, 10, 2, 8, hair);
  f.rect(21, 10, 2, 8, hairDark);
  f.polygon({{10, 11}, {16, 9}, {22, 11}, {22, 12}, {17, 11}, {10, 13}}, hairDark);
  // Pill-box cap pinned on top.
  f.rect(13, 6, 7, 3, navy);
  f.hline(13, 19, 8, pal::gold);
  // Thin glasses.
  f.hline(11, 14, 13, rgb(0x202030));
  f.hline(17, 20, 13, rgb(0x202030));
  f.hline(15, 16, 13, rgb(0x202030));
  eyes(f, 14, Eyes::Open, rgb(0x4a6a3a), kFair);
  nose(f, kFair, 16);
  mouth(f, 19, rgb(0xc05060), 2);
  return finish(backdrop(rgb(0x9ab8c0), rgb(0x587880)), f);
}

// Sake: semifinalist, black spiky hair under a red headband, sharp eyes, confident smirk, red jacket.
Canvas sake() {
  Canvas f(kW, kH);
  const Color hair = rgb(0x22202c), hairHi = rgb(0x484660);
  torso(f, 22, 14, rgb(0xc83030), rgb(0x902020));
  f.polygon({{12, 22}, {20, 22}, {16, 28}}, rgb(0x202028));  // dark shirt under the collar
  f.polygon({{12, 22}, {10, 30}, {14, 30}, {15, 25}}, rgb(0xf0f0f0));
  neck(f, kWarm, 19, 22);
  head(f, kWarm, 13.0, 6.5, 7.5);
  ears(f, kWarm, 12);
  f.polygon(
      {{8, 13}, {5, 4}, {10, 7}, {11, 1}, {14, 5}, {17, 0}, {19, 5}, {23, 2}, {22, 7}, {27, 6}, {24, 13}},
      hair);
  f.line(11, 3, 13, 6, hairHi);
  f.line(17, 2, 18, 5, hairHi);
  // Headband with its tails flying to the left.
  f.rect(9, 8, 14, 2, rgb(0xe83838));
  f.polygon({{9, 8}, {3, 12}, {4, 13}, {9, 10}}, rgb(0xe83838));
  f.polygon({{9, 9}, {5, 15}, {6, 15}, {9, 10}}, rgb(0xb02020));
  f.rect(9, 10, 14, 1, hair);
  f.set(10, 11, hair);
  f.set(21, 11, hair);
  eyes(f, 13, Eyes::Narrow, rgb(0x803020), kWarm);
  brows(f, 11, hair, 1, 3);
  nose(f, kWarm, 15);
  f.hline(15, 18, 18, rgb(0x803838));
  f.set(18, 17, rgb(0x803838));  // smirk
  return finish(backdrop(rgb(0xf0a050), rgb(0xb05030)), f);
}

// Gaku: bored professional, slicked silver hair, heavy-lidded eyes, high purple collar, an earring.
Canvas gaku() {
  Canvas f(kW, kH);
  const Color hair = rgb(0xdce4f4), hairDark = rgb(0x8a9ac0), suit = rgb(0x4a2a6a), suitDark = rgb(0x30184a);
  torso(f, 22, 14, suit, suitDark);
  f.polygon({{9, 17}, {13, 22}, {13, 28}, {8, 24}}, suit);  // high collar
  f.polygon({{23, 17}, {19, 22}, {19, 28}, {24, 24}}, suitDark);
  f.polygon({{14, 22}, {18, 22}, {16, 29}}, rgb(0xe8e8f0));
  f.rect(15, 23, 2, 4, rgb(0x202028));
  neck(f, kFair, 19, 22);
  head(f, kFair, 13.5, 6.0, 7.5);
  ears(f, kFair, 12, 6.0);
  f.set(22, 15, pal::gold);  // earring
  // Hair swept up and back into a sharp quiff.
  f.polygon({{9.5, 13},
             {9, 6},
             {12, 2},
             {18, 0.5},
             {24, 2},
             {28, 1},
             {25, 6},
             {23, 9},
             {22.5, 13},
             {21, 8},
             {11, 8},
             {10.5, 13}},
            hair);
  f.polygon({{18, 0.5}, {24, 2}, {28, 1}, {25, 6}, {23, 9}, {22.5, 13}, {21, 8}, {17, 6}}, hairDark);
  f.line(11, 5, 17, 3, hairDark);
  f.line(12, 7, 19, 5, hairDark);
  // Dark glasses: he has seen it all.
  f.rect(10, 12, 5, 3, rgb(0x181828));
  f.rect(17, 12, 5, 3, rgb(0x181828));
  f.hline(15, 16, 12, rgb(0x181828));
  f.set(11, 12, rgb(0x8a7ac8));
  f.set(18, 12, rgb(0x8a7ac8));
  nose(f, kFair, 16);
  f.hline(14, 17, 19, rgb(0xa06070));
  f.set(18, 18, rgb(0xa06070));  // a thin, unimpressed smirk
  return finish(backdrop(rgb(0x6a5a90), rgb(0x2c2448)), f);
}

// Osoka: noble girl, long golden hair to the shoulders, a blue ribbon, lace collar on a rose dress.
Canvas osoka() {
  Canvas f(kW, kH);
  const Color hair = rgb(0xf8d060), hairDark = rgb(0xc8962c), dress = rgb(0xe87898),
              dressDark = rgb(0xb85070);
  // Hair falls behind the shoulders first.
  f.polygon({{8, 10}, {24, 10}, {26, 29}, {21, 29}, {20, 20}, {12, 20}, {11, 29}, {6, 29}}, hair);
  f.polygon({{24, 10}, {26, 29}, {22, 29}, {21, 14}}, hairDark);
  torso(f, 23, 11, dress, dressDark);
  f.polygon({{12, 23}, {20, 23}, {18, 26}, {14, 26}}, rgb(0xfaf4f8));  // lace collar
  for (int x = 13; x <= 18; x += 2) f.set(x, 26, rgb(0xfaf4f8));
  f.set(16, 27, pal::purple);
  neck(f, kFair, 20, 23);
  head(f, kFair, 13.5, 6.5, 7.0);
  f.ellipse(16.0, 10.5, 7.5, 5.0, hair);
  // Parted fringe with side locks over the cheeks.
  f.polygon({{9, 10}, {16, 8}, {15, 12}, {12, 12}, {10, 17}, {8.5, 17}}, hair);
  f.polygon({{23, 10}, {16, 8}, {17, 12}, {20, 12}, {22, 17}, {23.5, 17}}, hairDark);
  f.line(16, 7, 16, 9, hairDark);
  // Ribbon on the right.
  f.sprite(20, 4,
           {
               "bb.bb",
               "bBbBb",
               ".bbb.",
               "bb.bb",
           },
           {{'b', rgb(0x4a78e0)}, {'B', rgb(0x9ac0ff)}});
  eyes(f, 14, Eyes::Big, rgb(0x3a78d0), kFair);
  f.set(11, 13, kOutline);
  f.set(20, 13, kOutline);  // lashes
  nose(f, kFair, 16);
  mouth(f, 19, rgb(0xd05a70), 1);
  f.set(11, 17, rgb(0xf0a0a0));
  f.set(20, 17, rgb(0xf0a0a0));
  return finish(backdrop(rgb(0xf8c8d8), rgb(0xc07898)), f);
}

// Nodo: the small one, swallowed by an oversized yellow beanie, plaster on the cheek, gap-toothed grin.
Canvas nodo() {
  Canvas f(kW, kH);
  const Color hat = rgb(0xf0c030), hatDark = rgb(0xc08a18), coat = rgb(0x40a0a0), coatDark = rgb(0x2a7070);
  torso(f, 25, 10, coat, coatDark);
  f.polygon({{13, 25}, {19, 25}, {16, 29}}, rgb(0xf8f0e0));
  neck(f, kWarm, 22, 25);
  head(f, kWarm, 17.0, 6.0, 6.5);
  ears(f, kWarm, 16, 6.0);
  // The huge beanie with a pompom and a ribbed brim pulled down to the brows.
  f.ellipse(16.0, 9.0, 10.0, 7.5, hat);
  f.ellipse(20.5, 9.0, 5.0, 6.5, hatDark);
  f.ellipse(15.0, 9.0, 7.5, 6.0, hat);
  f.ellipse(16.0, 1.5, 3.0, 2.5, rgb(0xf8f0e0));
  f.set(15, 1, pal::white);
  f.rect(6, 12, 20, 3, rgb(0xe05040));
  for (int x = 7; x < 26; x += 2) f.vline(x, 12, 14, rgb(0xa83030));
  f.hline(11, 20, 15, rgb(0x3a2418));  // fringe peeking out
  f.set(12, 16, rgb(0x3a2418));
  f.set(19, 16, rgb(0x3a2418));
  eyes(f, 18, Eyes::Big, rgb(0x5a3a20), kWarm);
  // Plaster across the left cheek.
  f.rect(8, 20, 4, 2, rgb(0xf8e0c0));
  f.set(9, 20, rgb(0xd0a880));
  f.set(10, 21, rgb(0xd0a880));
  f.set(20, 21, rgb(0xe08070));
  // Gap-toothed grin.
  f.hline(14, 18, 22, kOutline);
  f.hline(15, 17, 23, rgb(0xc04848));
  f.set(14, 21, kOutline);
  f.set(18, 21, kOutline);
  f.set(15, 22, rgb(0xffffff));
  f.set(17, 22, rgb(0xffffff));
  return finish(backdrop(rgb(0x9ae0f0), rgb(0x4aa0b8)), f);
}

// Ordok from Lab'rhaga: broad as a door, horned iron helmet, braided red beard, mouth wide open shouting.
Canvas ordok() {
  Canvas f(kW, kH);
  const Color beard = rgb(0xa83418), beardDark = rgb(0x6a1c10), iron = rgb(0x8a90a0),
              ironDark = rgb(0x50586a);
  const Color horn = rgb(0xf0e8d0), hornDark = rgb(0xb8a888), fur = rgb(0x6a4a30), furDark = rgb(0x4a3020);
  torso(f, 21, 16, fur, furDark);
  for (int x = 2; x < 30; x += 3) f.set(x, 22 + (x % 2), furDark);
  head(f, kWarm, 14.5, 7.5, 7.5);
  ears(f, kWarm, 13, 7.5);
  // Helmet and horns.
  f.ellipse(16.0, 8.5, 8.5, 5.5, iron);
  f.rect(7, 8, 18, 3, iron);
  f.rect(20, 5, 5, 6, ironDark);
  f.hline(7, 24, 10, ironDark);
  for (int x = 9; x < 24; x += 4) f.set(x, 9, rgb(0xd0d4e0));  // rivets
  f.rect(15, 10, 2, 5, iron);                                  // nose guard
  f.polygon({{8, 7}, {3, 5}, {1, 0}, {4, 2}, {7, 4}, {9, 5}}, horn);
  f.polygon({{24, 7}, {29, 5}, {31, 0}, {28, 2}, {25, 4}, {23, 5}}, hornDark);
  // Beard in two braids.
  f.polygon({{8.5, 15}, {23.5, 15}, {23, 21}, {19, 24}, {13, 24}, {9, 21}}, beard);
  f.polygon({{11, 23}, {14, 23}, {13.5, 29}, {11.5, 29}}, beard);
  f.polygon({{18, 23}, {21, 23}, {20.5, 29}, {18.5, 29}}, beardDark);
  f.hline(11, 14, 26, rgb(0xf0c040));
  f.hline(18, 21, 26, rgb(0xf0c040));  // braid rings
  f.polygon({{19, 15}, {23.5, 15}, {23, 21}, {19, 24}}, beardDark);
  // Shouting mouth.
  f.rect(13, 18, 6, 4, kOutline);
  f.rect(14, 19, 4, 2, rgb(0xa02830));
  f.hline(14, 17, 18, rgb(0xffffff));
  // Wide, furious eyes under low brows.
  for (int x : {11, 18}) {
    f.rect(x, 12, 3, 2, rgb(0xffffff));
    f.set(x + (x < 16 ? 2 : 0), 12, kOutline);
    f.set(x + (x < 16 ? 2 : 0), 13, kOutline);
  }
  f.hline(10, 12, 11, beardDark);
  f.hline(19, 21, 11, beardDark);
  f.set(13, 11, kOutline);
  f.set(18, 11, kOutline);  // furious brows
  return finish(backdrop(rgb(0x90a0b8), rgb(0x485870)), f);
}

// Kyoske: the gambler, green dealer's visor over slick black hair, thin moustache, waistcoat and bow tie.
Canvas kyoske() {
  Canvas f(kW, kH);
  const Color hair = rgb(0x181828), visor = rgb(0x30c070), visorDark = rgb(0x1a7a48);
  torso(f, 22, 14, rgb(0xf0ece0), rgb(0xc8c0b0));
  f.polygon({{3, 26}, {12, 22}, {14, 30}, {2, 30}}, rgb(0x6a2030));  // waistcoat
  f.polygon({{29, 26}, {20, 22}, {18, 30}, {30, 30}}, rgb(0x4a1420));
  f.sprite(13, 22,
           {
               "rr.rr",
               "rrrrr",
               "rr.rr",
           },
           {{'r', rgb(0xd02030)}});
  neck(f, kWarm, 19, 22);
  head(f, kWarm, 13.0, 6.5, 7.5);
  ears(f, kWarm, 12);
  f.ellipse(16.0, 8.5, 7.5, 4.0, hair);
  f.rect(9, 8, 2, 6, hair);
  f.rect(21, 8, 2, 5, hair);
  f.polygon({{9, 12}, {8, 16}, {10, 14}}, hair);  // sideburn
  // Visor: a translucent green peak over the brow, with its band round the head.
  f.rect(8, 7, 16, 2, visorDark);
  f.polygon({{7, 9}, {25, 9}, {22, 12}, {10, 12}}, visor);
  f.hline(10, 21, 11, visorDark);
  f.set(12, 9, rgb(0xa0f0c0));
  f.set(13, 9, rgb(0xa0f0c0));
  // Eyes in the visor's green shadow.
  f.rect(11, 12, 10, 1, mix(kWarm.base, visorDark, 0.5));
  eyes(f, 13, Eyes::Narrow, rgb(0x402010), kWarm);
  nose(f, kWarm, 15);
  f.hline(13, 18, 17, hair);  // moustache
  f.set(12, 18, hair);
  f.set(19, 18, hair);
  f.hline(15, 17, 19, rgb(0x8a4040));
  f.set(20, 19, rgb(0xe8d8b0));
  f.set(21, 20, rgb(0xe8d8b0));  // toothpick
  return finish(backdrop(rgb(0x3a7a50), rgb(0x163a28)), f);
}

// Oburu: the quiet master, deep indigo hood, white hair framing a pale face, violet eyes, a gold circlet.
Canvas oburu() {
  Canvas f(kW, kH);
  const Color hood = rgb(0x3a2e78), hoodDark = rgb(0x221a4e), hoodLight = rgb(0x5a4aa8);
  const Color hair = rgb(0xf0f0ff), hairShade = rgb(0xb8b8d8);
  const Skin pale{rgb(0xf6dccc), rgb(0xd8b4a4)};
  f.polygon({{16, 1}, {24, 4}, {27, 12}, {29, 22}, {31, 30}, {1, 30}, {3, 22}, {5, 12}, {8, 4}}, hood);
  f.polygon({{16, 1}, {24, 4}, {27, 12}, {29, 22}, {31, 30}, {22, 30}, {22, 12}}, hoodDark);
  f.line(8, 5, 5, 16, hoodLight);
  f.line(16, 1, 10, 3, hoodLight);
  // The opening of the hood, in shadow.
  f.ellipse(16.0, 14.5, 7.5, 9.5, rgb(0x140e2a));
  f.polygon({{10, 26}, {22, 26}, {25, 30}, {7, 30}}, rgb(0xe8e0f0));  // robe front
  f.polygon({{15, 26}, {17, 26}, {16, 30}}, pal::gold);
  neck(f, pale, 21, 25);
  head(f, pale, 15.5, 5.5, 6.5);
  // White hair falling straight either side of the face.
  f.polygon({{9.5, 9},
             {16, 7},
             {22.5, 9},
             {23, 23},
             {20.5, 23},
             {20.5, 13},
             {16, 11},
             {11.5, 13},
             {11.5, 23},
             {9, 23}},
            hair);
  f.polygon({{20.5, 13}, {22.5, 9}, {23, 23}, {20.5, 23}}, hairShade);
  f.hline(12, 20, 11, pal::gold);  // circlet
  f.set(16, 11, rgb(0x80e0ff));
  eyes(f, 14, Eyes::Sleepy, rgb(0xa070f0), pale);
  nose(f, pale, 16);
  f.hline(15, 16, 19, rgb(0xc08890));
  f.set(17, 18, rgb(0xc08890));  // a faint half-smile
  Canvas back = backdrop(rgb(0x2a2050), rgb(0x0e0a20));
  for (auto [x, y] :
       {std::pair{3, 4}, std::pair{27, 3}, std::pair{5, 15}, std::pair{28, 17}, std::pair{24, 8}})
    back.set(x, y, rgb(0xc8c0ff));
  return finish(back, f);
}

}  // namespace

Canvas makeFace(Face face) {
  switch (face) {
    case Face::Duziz:
      return duziz();
    case Face::LittleBoy:
      return littleBoy();
    case Face::LittleBoy2:
      return littleBoy2();
    case Face::Registrar:
      return registrar();
    case Face::Sake:
      return sake();
    case Face::Gaku:
      return gaku();
    case Face::Osoka:
      return osoka();
    case Face::Nodo:
      return nodo();
    case Face::Ordok:
      return ordok();
    case Face::Kyoske:
      return kyoske();
    case Face::Oburu:
      return oburu();
  }
  return Canvas(kW, kH);
}

}  // namespace ag
