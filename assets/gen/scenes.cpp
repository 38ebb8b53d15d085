// The story's dialogue backgrounds: the village, the yard, the registration, the ending and seven duel
// venues.
#include <cmath>

#include "art.hpp"
#include "glyphs.hpp"
#include "icons.hpp"
#include "scenery.hpp"

namespace ag {

// ---- Introduction: a village street at dusk ----------------------------------------------------
Canvas makeVillageDusk() {
  // Layers are painted back to front: sky, stars, moon, ridges, houses, window glows, street,
  // lamp, then the panel last so it covers the bottom rows.
  Canvas c(kScreenW, kScreenH);
  sky(c, 70, {rgb(0x241c44), rgb(0x4a2c5e), rgb(0x8a3e62), rgb(0xd86a4e), rgb(0xf4a85a)});
  // A fixed seed keeps the star field identical on every build.
  Rng rng{11};
  stars(c, rng, 40, 26, rgb(0xfff4d0), rgb(0x8a80b0));
  moon(c, 168, 14, 6, rgb(0xfff0c0), rgb(0xd8c890), true);
  // Both ridges fill down to row 85, just above the panel. The second ridge is drawn lower and
  // darker over the first.
  ridge(c, 58, 6, 0.035, 1.0, 85, rgb(0x5a3058));
  ridge(c, 63, 4, 0.06, 2.5, 85, rgb(0x40244a));
  const Color lit = rgb(0xffd870);
  // Two rows of houses along the street, the near ones bigger.
  int xs[] = {-4, 22, 44, 70, 120, 146, 172};
  int ws[] = {22, 18, 22, 24, 22, 22, 26};
  int hs[] = {16, 20, 14, 18, 17, 21, 15};
  Color walls[] = {rgb(0x6a4a5a), rgb(0x7a5060), rgb(0x5e4458), rgb(0x70505a),
                   rgb(0x6a4a5e), rgb(0x7a5a5a), rgb(0x644458)};
  // Houses with even k get a chimney. Each house's dark wall is its wall colour mixed with ink.
  for (int k = 0; k < 7; ++k)
    house(c, xs[k], 74, ws[k], hs[k], walls[k], mix(walls[k], pal::ink, 0.35), rgb(0x8a3838), rgb(0x5e2430),
          lit, k % 2 == 0);
  // Each glow is centred on the house's first window, which house() places at x + 2 to x + 5 and
  // rows baseY - h + 4 to baseY - h + 7.
  for (int k = 0; k < 7; ++k) glow(c, xs[k] + 4, 74 - hs[k] + 6, 6, lit);
  // The street runs away between the rows to the hills.
  c.rect(0, 74, kScreenW, 12, rgb(0x4a3a4a));
  // The road widens from 8 pixels at row 74 to 80 pixels at row 86, giving perspective.
  c.polygon({{96, 74}, {104, 74}, {140, 86}, {60, 86}}, rgb(0x5e4a58));
  // Cobble rows every three pixels, with dashes four long every six. (y / 3) % 2 staggers them:
  // row 76 starts at x 3 and row 79 at x 0.
  for (int y = 76; y < 86; y += 3)
    for (int x = (y / 3) % 2 * 3; x < kScreenW; x += 6) c.hline(x, x + 3, y, rgb(0x3a2c3a));
  // A lamp post lighting the way.
  c.rect(108, 50, 1, 30, pal::ink);
  c.rect(106, 47, 5, 4, rgb(0x2a2030));
  c.rect(107, 48, 3, 2, rgb(0xfff0a0));
  glow(c, 108, 49, 12, rgb(0xffd870));
  c.rect(106, 79, 5, 2, pal::ink);
  dialoguePanel(c, rgb(0xd86a4e));
  return c;
}

// ---- The children's yard -------------------------------------------------------------------------
Canvas makeChildrensYard() {
  Canvas c(kScreenW, kScreenH);
  sky(c, 60, {rgb(0x5aa8e8), rgb(0x8ac8f4), rgb(0xc8e8fc)});
  cloud(c, 20, 12, 36, rgb(0xffffff), rgb(0xd0e4f4));
  cloud(c, 120, 8, 30, rgb(0xffffff), rgb(0xd0e4f4));
  ridge(c, 52, 4, 0.03, 0.3, 70, rgb(0x7ab0a0));
  // The lawn fills rows 58 to 85, and the house drawn next covers its left part.
  grass(c, 58, 28, rgb(0x5aa848), rgb(0x3e8a38), rgb(0x8ad070), 5);
  // The family house on the left with its window and door.
  c.rect(0, 14, 52, 52, rgb(0xe8d0a8));
  c.rect(48, 14, 4, 52, rgb(0xc8b088));
  c.polygon({{-4, 16}, {26, 0}, {56, 16}}, rgb(0xc04a3a));
  c.hline(-4, 56, 16, rgb(0x802a28));
  // The window is a frame, glass, a cross of bars and a pale corner reflection.
  c.rect(8, 26, 14, 12, rgb(0x6a4028));
  c.rect(9, 27, 12, 10, rgb(0x9ad0f0));
  c.hline(9, 20, 31, rgb(0x6a4028));
  c.vline(15, 27, 36, rgb(0x6a4028));
  c.rect(9, 27, 4, 2, rgb(0xe0f4ff));
  // Door, lighter door leaf and a gold knob.
  c.rect(30, 40, 12, 26, rgb(0x7a4a2a));
  c.rect(31, 41, 10, 25, rgb(0x9a6034));
  c.set(39, 54, pal::gold);
  c.rect(28, 64, 16, 2, rgb(0x9a9aa0));  // door step
  // Wooden fence across the yard.
  for (int x = 54; x < kScreenW; x += 7) {
    c.rect(x, 48, 5, 18, rgb(0xd0a070));
    c.set(x, 48, kClear);
    c.polygon({{x + 0.0, 49}, {x + 2.5, 46}, {x + 5.0, 49}}, rgb(0xd0a070));
    c.vline(x + 4, 48, 65, rgb(0xa07850));
  }
  // Two rails across the pickets.
  c.rect(52, 52, 148, 2, rgb(0xb08860));
  c.rect(52, 60, 148, 2, rgb(0xb08860));
  // A big tree over the fence.
  tree(c, 170, 66, 28, rgb(0x4a9a3a), rgb(0x2e6e2e), rgb(0x6a4428));
  // An upturned crate with three little cards on it, and a ball in the grass.
  c.rect(96, 68, 22, 12, rgb(0xa07040));
  c.frame(96, 68, 22, 12, rgb(0x6a4428));
  c.line(96, 68, 117, 79, rgb(0x6a4428));
  c.rect(99, 65, 5, 7, rgb(0xf06030));
  c.rect(106, 65, 5, 7, rgb(0x3878e0));
  c.rect(113, 66, 5, 7, rgb(0x9a6236));
  c.frame(99, 65, 5, 7, pal::white);
  c.frame(106, 65, 5, 7, pal::white);
  c.frame(113, 66, 5, 7, pal::white);
  // A red ball with a white band and a pink shine pixel.
  c.ellipse(140, 79, 4, 4, rgb(0xe84848));
  c.hline(137, 142, 79, pal::white);
  c.set(139, 77, rgb(0xffa0a0));
  // Five flowers, each a yellow centre with four white petals.
  for (auto [x, y] :
       {std::pair{70, 74}, std::pair{80, 80}, std::pair{150, 72}, std::pair{185, 80}, std::pair{60, 82}}) {
    c.set(x, y, rgb(0xfff060));
    c.set(x - 1, y, pal::white);
    c.set(x + 1, y, pal::white);
    c.set(x, y - 1, pal::white);
    c.set(x, y + 1, pal::white);
  }
  dialoguePanel(c, rgb(0x5aa848));
  return c;
}

// ---- The tournament's registration desk -----------------------------------------------------
Canvas makeRegistrationDesk() {
  Canvas c(kScreenW, kScreenH);
  // Hall wall with wainscot, two tall windows and the tournament banner.
  c.rect(0, 0, kScreenW, 86, rgb(0xb8785a));
  // The upper 40 rows of the wall are dithered between two shades; the wainscot below stays flat.
  c.dither(0, 0, kScreenW, 40, rgb(0xb8785a), rgb(0xa86a4e), 3);
  c.rect(0, 44, kScreenW, 30, rgb(0x6a3a26));
  c.hline(0, kScreenW - 1, 44, rgb(0x8a5036));
  // Wainscot panels every 16 pixels.
  for (int x = 6; x < kScreenW; x += 16) c.frame(x, 48, 12, 22, rgb(0x54301e));
  // Windows at x 8 and 168 are 24 wide, leaving eight pixels to each edge, so the pair is
  // symmetric.
  for (int wx : {8, 168}) {
    c.rect(wx, 6, 24, 36, rgb(0x4a2a1c));
    c.vramp(wx + 2, 8, 20, 32, {rgb(0x9ad0f4), rgb(0xd8f0ff)});
    c.vline(wx + 12, 8, 39, rgb(0x4a2a1c));
    c.hline(wx + 2, wx + 21, 22, rgb(0x4a2a1c));
    c.line(wx + 4, 30, wx + 9, 25, rgb(0xffffff));
  }
  // Bunting.
  const Color flags[] = {pal::red, pal::gold, rgb(0x3878e0), pal::green};
  // 25 flags, eight pixels apart, cover x 0 to 199. The sine bobs each flag's top by up to two
  // rows, and colours cycle through the four entries.
  for (int k = 0; k < 25; ++k) {
    int x = k * 8;
    int y = 2 + int(2 * std::sin(k * 0.9));
    c.polygon({{x + 0.0, y + 0.0}, {x + 7.0, y + 0.0}, {x + 3.5, y + 6.0}}, flags[k % 4]);
  }
  // Drawn after the flags so the string line crosses their tops.
  c.hline(0, kScreenW - 1, 2, rgb(0x4a2a1c));
  // The banner.
  c.rect(44, 10, 112, 28, rgb(0x8a1c28));
  c.frame(44, 10, 112, 28, pal::gold);
  c.polygon({{44, 38}, {52, 38}, {48, 43}}, rgb(0x8a1c28));
  c.polygon({{148, 38}, {156, 38}, {152, 43}}, rgb(0x8a1c28));
  // textWidth("KORVEL", 2) = 70, so the title spans x 65 to 134 inside the banner's 44 to 155, and
  // rows 13 to 26 at double scale.
  drawTextShaded(c, 100 - textWidth("KORVEL", 2) / 2, 13, "KORVEL", pal::goldLight, pal::gold, rgb(0x4a0c14),
                 2);
  // "TOURNAMENT" is 10 * 6 - 1 = 59 wide, so it starts at 100 - 29 = 71 and fits rows 29 to 35
  // above the banner's bottom edge at row 37.
  drawText(c, 100 - textWidth("TOURNAMENT") / 2, 29, "TOURNAMENT", pal::white);
  // The desk with a sign-up ledger, an ink pot and a stack of cards.
  c.rect(0, 74, kScreenW, 12, rgb(0x5a3a2a));
  c.rect(26, 58, 148, 6, rgb(0x9a6034));
  c.hline(26, 173, 58, rgb(0xc88a50));
  c.rect(30, 64, 140, 22, rgb(0x7a4a28));
  // Four front panels at x 34, 68, 102 and 136.
  for (int x = 34; x < 170; x += 34) c.frame(x, 67, 30, 16, rgb(0x5a3418));
  c.rect(80, 69, 40, 9, rgb(0xf0e0b0));
  c.frame(80, 69, 40, 9, rgb(0x5a3418));
  // The 27-pixel label from x 82 fits inside the 40-pixel plaque starting at 80.
  drawSmallText(c, 82, 71, "SIGN UP", rgb(0x5a3418));
  // An open ledger with its gutter at x 85 and ruled lines on alternate rows.
  c.rect(70, 52, 30, 7, rgb(0xf4ecd8));
  c.vline(85, 52, 58, rgb(0xc8b898));
  for (int y = 53; y < 58; y += 2) {
    c.hline(72, 83, y, rgb(0x8a8aa0));
    c.hline(87, 97, y, rgb(0x8a8aa0));
  }
  // An ink pot with a quill of two slanted lines.
  c.rect(108, 53, 5, 5, rgb(0x202030));
  c.line(111, 53, 116, 45, rgb(0xf4f4f4));
  c.line(112, 53, 117, 46, rgb(0xd0d0d0));
  // Two stacked cards, orange over blue and offset by one pixel.
  c.rect(126, 52, 8, 6, rgb(0x3878e0));
  c.rect(127, 51, 8, 6, rgb(0xf06030));
  c.frame(127, 51, 8, 6, pal::white);
  c.rect(50, 50, 6, 8, rgb(0xe8e0c0));  // a little bell
  c.ellipse(53, 50, 3.5, 3, pal::gold);
  dialoguePanel(c, pal::gold);
  return c;
}

// ---- The ending: a quiet evening over the sea, with the flying whale far off ----------------
Canvas makeQuietEnding() {
  Canvas c(kScreenW, kScreenH);
  sky(c, 62, {rgb(0x3a2a6a), rgb(0x7a4a8a), rgb(0xd8708a), rgb(0xf8b070), rgb(0xffe0a0)});
  Rng rng{77};
  stars(c, rng, 18, 16, rgb(0xfff4d0), rgb(0x9a80c0));
  // The sun sits on the horizon row 62. The sea ramp drawn next covers its lower half, leaving it
  // half set.
  c.ellipse(120, 62, 11, 11, rgb(0xfff0b0));
  c.ellipse(120, 62, 9, 9, rgb(0xffffe0));
  // Sea with the sun's path.
  c.vramp(0, 62, kScreenW, 24, {rgb(0xc87890), rgb(0x6a4a8a), rgb(0x3a3070)});
  // The sun's path narrows by one pixel per three rows: half is 10 at row 63 and 3 at row 85. (y %
  // 4) trims alternate rows by 3 or 1 on each side, so row 63 spans x 113 to 127.
  for (int y = 63; y < 86; y += 2) {
    int half = 10 - (y - 63) / 3;
    if (half > 0) c.hline(120 - half + (y % 4), 120 + half - (y % 4), y, rgb(0xffe8b0));
    // Ripple dashes every 17 pixels, their start offset by (y * 7) % 13 so the rows do not line
    // up.
    for (int x = (y * 7) % 13; x < kScreenW; x += 17) c.hline(x, x + 3, y, rgb(0x8a5a9a));
  }
  // The whale, drifting over the clouds.
  const Color whale = rgb(0x4a3a7a), whaleBelly = rgb(0x8a7ab0);
  // The whale is a body ellipse with a tail polygon to its left, a pale belly, a fin and a white
  // eye. The two lines on rows 29 and 31 stripe the belly in the body colour.
  c.ellipse(62, 26, 17, 6.5, whale);
  c.polygon({{44, 24}, {36, 18}, {38, 26}, {36, 33}, {46, 28}}, whale);
  c.ellipse(66, 29, 12, 3, whaleBelly);
  c.polygon({{62, 31}, {56, 38}, {66, 33}}, whale);
  c.set(74, 24, pal::white);
  c.hline(60, 70, 29, whale);
  c.hline(58, 68, 31, whale);
  cloud(c, 30, 40, 40, rgb(0xf8c8b0), rgb(0xd89098));
  cloud(c, 150, 30, 34, rgb(0xf8c8b0), rgb(0xd89098));
  // Three distant birds, each a centre pixel with two pixels raised at its sides.
  for (auto [x, y] : {std::pair{100, 20}, std::pair{108, 16}, std::pair{112, 22}}) {
    c.set(x, y, whale);
    c.set(x - 1, y - 1, whale);
    c.set(x + 1, y - 1, whale);
  }
  // A grassy cliff edge with a bench in the foreground.
  c.polygon({{0, 56}, {30, 58}, {52, 66}, {64, 76}, {70, 86}, {0, 86}}, rgb(0x2a3a3a));
  c.polygon({{0, 56}, {30, 58}, {52, 66}, {50, 68}, {28, 61}, {0, 60}}, rgb(0x4a6a48));
  // The bench has two back rails and a seat rail, two legs, and back posts on x 16 and 33.
  c.rect(14, 48, 22, 2, rgb(0x5a3a2a));
  c.rect(14, 52, 22, 2, rgb(0x6a4430));
  c.rect(16, 54, 2, 5, rgb(0x3a2418));
  c.rect(32, 54, 2, 5, rgb(0x3a2418));
  c.rect(14, 44, 22, 2, rgb(0x5a3a2a));
  c.vline(16, 44, 52, rgb(0x3a2418));
  c.vline(33, 44, 52, rgb(0x3a2418));
  // A walking stick resting on the bench.
  c.line(37, 44, 40, 59, rgb(0x8a5a30));
  c.set(37, 43, rgb(0x8a5a30));
  c.set(36, 43, rgb(0x8a5a30));
  dialoguePanel(c, rgb(0xf8b070));
  return c;
}

// ---- Duel venues ------------------------------------------------------------------------------
namespace {

// 1: the tournament arena, spotlights over the stage and the crowd in the stands.
Canvas arena() {
  // The canvas starts filled with the hall's dark colour; only the top 50 rows get a ramp.
  Canvas c(kScreenW, kScreenH, rgb(0x1a1428));
  c.vramp(0, 0, kScreenW, 50, {rgb(0x140e22), rgb(0x2a1c3a)});
  // Banners.
  for (int k = 0; k < 6; ++k) {
    int x = 12 + k * 34;
    Color b = k % 2 ? rgb(0x3858b0) : rgb(0xb03040);
    c.rect(x, 0, 14, 18, b);
    c.polygon({{x + 0.0, 18}, {x + 14.0, 18}, {x + 7.0, 23}}, b);
    c.ellipse(x + 7, 9, 3.5, 3.5, pal::gold);
    c.ellipse(x + 7, 9, 2, 2, b);
  }
  // Crowd: rows of heads and shoulders in two tones per row, darker towards the back.
  Rng rng{3};
  // Three crowd rows at y 30, 39 and 48, each mixed with black at weights 0.55, 0.40 and 0.25;
  // skin gets an extra 0.1.
  for (int row = 0; row < 3; ++row) {
    int y = 30 + row * 9;
    double dark = 0.55 - row * 0.15;
    Color shirtA = mix(rgb(0x5a4a7a), rgb(0x000000), dark), shirtB = mix(rgb(0x7a4a4a), rgb(0x000000), dark);
    Color skin = mix(rgb(0xc08a6a), rgb(0x000000), dark + 0.1);
    // Each row starts three pixels further right, so the heads stagger. Every third person (k % 3
    // == 1) wears the second shirt colour.
    for (int x = -2 + row * 3, k = 0; x < kScreenW; x += 7, ++k) {
      Color s = k % 3 == 1 ? shirtB : shirtA;
      c.ellipse(x + 3.5, y + 1, 2.2, 2.4, skin);
      c.rect(x + 1, y + 3, 6, 6, s);
      // About one person in seven raises an arm, drawn on the rng seeded with 3.
      if (rng.range(0, 6) == 0) c.rect(x + 6, y - 3, 1, 4, s);  // a raised arm
    }
  }
  // The stage floor fills rows 56 to 85 and covers the lowest part of the back crowd row.
  c.rect(0, 56, kScreenW, 30, rgb(0x3a2830));
  // Stage boards and the duel table.
  c.rect(0, 56, kScreenW, 3, rgb(0x6a4a3a));
  for (int y = 60; y < 86; y += 5) c.hline(0, kScreenW - 1, y, rgb(0x2e2028));
  c.rect(60, 62, 80, 5, rgb(0x2a5a48));
  c.hline(60, 139, 62, rgb(0x4a8a6a));
  c.rect(64, 67, 4, 16, rgb(0x4a3026));
  c.rect(132, 67, 4, 16, rgb(0x4a3026));
  // Spotlight cones.
  for (int sx : {40, 160}) {
    for (int y = 0; y < 86; ++y) {
      double half = 2 + y * 0.28;
      int cx = sx + (100 - sx) * y / 86;
      for (int x = int(cx - half); x <= int(cx + half); ++x)
        c.set(x, y, mix(c.get(x, y), rgb(0xfff0c0), 0.12));
    }
  }
  // Extra light pooled on the duel table after the cones.
  glow(c, 100, 70, 24, rgb(0xfff0c0));
  dialoguePanel(c, rgb(0xb03040));
  return c;
}

// 2: a rooftop over the city at night.
Canvas rooftop() {
  Canvas c(kScreenW, kScreenH);
  sky(c, 70, {rgb(0x0c0c24), rgb(0x1a1a44), rgb(0x34306a), rgb(0x5a3a78)});
  // Stars and skyline share this generator, so changing the star count also reshuffles the
  // buildings.
  Rng rng{21};
  stars(c, rng, 50, 35, rgb(0xffffff), rgb(0x7070a0));
  moon(c, 30, 16, 8, rgb(0xf0f0ff), rgb(0xc8c8e0), false);
  // Far and near skyline with lit windows.
  for (int layer = 0; layer < 2; ++layer) {
    Color body = layer ? rgb(0x1c1830) : rgb(0x2c2848);
    int x = -3 - layer * 7;
    while (x < kScreenW) {
      // Building widths are 10 to 20 and heights 20 to 45 (plus 5 on the near layer). top = 72 -
      // h, and the rectangle's h + 14 rows reach down to row 85.
      int w = rng.range(10, 20), h = rng.range(20, 45) + layer * 5;
      int top = 72 - h;
      c.rect(x, top, w, h + 14, body);
      // One building in four gets an antenna.
      if (rng.range(0, 3) == 0) c.rect(x + w / 2, top - 6, 1, 6, body);
      // Window slots sit on a three-by-four pixel grid and about one in four is lit: warm yellow
      // on the near layer, muted violet on the far one.
      for (int wy = top + 3; wy < 70; wy += 4)
        for (int wx = x + 2; wx < x + w - 2; wx += 3)
          if (rng.range(0, 3) == 0) c.set(wx, wy, layer ? rgb(0xffd070) : rgb(0x8a80b0));
      // Gaps of 1 to 4 pixels between buildings; the loop stops once x passes the right edge.
      x += w + rng.range(1, 4);
    }
  }
  // The roof's railing and tiles in front.
  c.rect(0, 72, kScreenW, 14, rgb(0x3a3048));
  for (int y = 74; y < 86; y += 3) c.hline(0, kScreenW - 1, y, rgb(0x2a2238));
  // A top rail on rows 62 and 63 with posts every ten pixels down to row 72.
  c.hline(0, kScreenW - 1, 62, rgb(0x8a8aa8));
  c.hline(0, kScreenW - 1, 63, rgb(0x4a4a60));
  for (int x = 2; x < kScreenW; x += 10) c.rect(x, 62, 2, 11, rgb(0x6a6a88));
  // A neon sign on the building opposite.
  c.rect(150, 30, 30, 9, rgb(0x1a1030));
  c.frame(150, 30, 30, 9, rgb(0xff50b0));
  // "CARDS" is 19 pixels wide, from x 153 to 171, inside the sign frame running from 150 to 179.
  drawSmallText(c, 153, 32, "CARDS", rgb(0x80f0ff));
  dialoguePanel(c, rgb(0x8060d0));
  return c;
}

// 3: the garden of a noble house, a fountain between the hedges.
Canvas nobleGarden() {
  Canvas c(kScreenW, kScreenH);
  sky(c, 50, {rgb(0x78b8f0), rgb(0xb8dcf8)});
  cloud(c, 140, 8, 40, rgb(0xffffff), rgb(0xd8e8f8));
  // The manor: white walls, columns and a blue roof.
  c.rect(30, 18, 140, 34, rgb(0xf0e8dc));
  c.polygon({{24, 18}, {100, 2}, {176, 18}}, rgb(0x4a6aa8));
  c.hline(24, 176, 18, rgb(0x2a4478));
  // Columns every 15 pixels, each with a shaded right edge. The windows at x + 1 from 46 fall
  // between neighbouring columns.
  for (int x = 40; x < 165; x += 15) {
    c.rect(x, 20, 4, 32, rgb(0xffffff));
    c.vline(x + 3, 20, 51, rgb(0xd0c8bc));
  }
  for (int x = 46; x < 160; x += 15) {
    c.rect(x + 1, 26, 6, 10, rgb(0x3a5a8a));
    c.rect(x + 1, 26, 6, 2, rgb(0x8ab0e0));
  }
  // The doorway is a rectangle topped by an ellipse, giving an arch.
  c.rect(92, 36, 16, 16, rgb(0x6a4a3a));
  c.ellipse(100, 36, 8, 5, rgb(0x6a4a3a));
  // Lawn, hedges and the fountain.
  grass(c, 50, 36, rgb(0x5ab050), rgb(0x3e8a3a), rgb(0x8ad070), 8);
  c.rect(0, 48, 70, 10, rgb(0x2e7a34));
  c.rect(130, 48, 70, 10, rgb(0x2e7a34));
  // Scalloped hedge tops every four pixels, drawn only over the two hedges.
  for (int x = 0; x < kScreenW; x += 4) {
    if (x < 70 || x >= 130) c.ellipse(x + 2, 48, 2.5, 2, rgb(0x3a9040));
  }
  // Red flowers dot the left hedge and white ones the right.
  for (int x = 4; x < 70; x += 9) c.set(x, 52, rgb(0xf04060));
  for (int x = 134; x < 200; x += 9) c.set(x, 52, rgb(0xf8f0f0));
  // The path narrows from 40 pixels at row 86 to 8 at row 56, meeting the fountain.
  c.polygon({{80, 86}, {120, 86}, {104, 56}, {96, 56}}, rgb(0xd8c8a8));  // gravel path
  // Basin rim, water and a lighter centre, then the pillar and upper bowl.
  c.ellipse(100, 70, 24, 7, rgb(0xc8c0b8));
  c.ellipse(100, 69, 21, 5.5, rgb(0x5a9ae0));
  c.ellipse(100, 69, 14, 3.5, rgb(0x8ac0f0));
  c.rect(98, 54, 4, 15, rgb(0xd8d0c8));
  c.ellipse(100, 55, 6, 2, rgb(0xd8d0c8));
  // For k from -3 to 3 the spray falls from (100, 52) to (94, 55) and (106, 55) in an inverted V.
  // The vertical jet above it runs from row 47 to 52.
  for (int k = -3; k <= 3; ++k) c.set(100 + 2 * k, 52 + std::abs(k), rgb(0xc8e8ff));
  c.vline(100, 47, 52, rgb(0xc8e8ff));
  dialoguePanel(c, rgb(0xf04060));
  return c;
}

// 4: the park playground on a sunny afternoon.
Canvas park() {
  Canvas c(kScreenW, kScreenH);
  sky(c, 56, {rgb(0x60b0f0), rgb(0xa8dcff)});
  c.ellipse(172, 14, 8, 8, rgb(0xfff4a0));
  // The glow after the sun disc brightens the sky around it in bands.
  glow(c, 172, 14, 16, rgb(0xfff4a0));
  cloud(c, 30, 18, 34, rgb(0xffffff), rgb(0xd8ecff));
  ridge(c, 50, 5, 0.04, 2.0, 60, rgb(0x6aa868));
  // Tree sizes are 14 + x % 7: 17, 15, 17 and 18. The lawn drawn next covers rows 56 and 57 of
  // each trunk, so the trees stand in the grass.
  for (int x : {10, 36, 150, 186}) tree(c, x, 58, 14 + x % 7, rgb(0x4aa044), rgb(0x2e7030), rgb(0x6a4428));
  grass(c, 56, 30, rgb(0x6ac050), rgb(0x4a9a3a), rgb(0x9ae070), 13);
  // Swing set.
  const Color steel = rgb(0xd04040);
  // Two A-frames meet at (70, 40) and (130, 40), joined by a top bar on rows 39 and 40.
  c.line(60, 78, 70, 40, steel);
  c.line(80, 78, 70, 40, steel);
  c.line(120, 78, 130, 40, steel);
  c.line(140, 78, 130, 40, steel);
  c.rect(70, 39, 61, 2, steel);
  // Two swings, each with a pair of chains seven pixels apart and a blue seat at row 66.
  for (int sx : {88, 108}) {
    c.vline(sx, 41, 66, rgb(0x8a8a9a));
    c.vline(sx + 7, 41, 66, rgb(0x8a8a9a));
    c.rect(sx - 1, 66, 10, 2, rgb(0x3a70d0));
  }
  // Sandbox with a bucket.
  c.rect(150, 72, 36, 10, rgb(0x9a6a3a));
  c.rect(152, 73, 32, 8, rgb(0xf0d890));
  c.dither(152, 73, 32, 8, rgb(0xf0d890), rgb(0xd8bc70), 4);
  c.rect(160, 70, 5, 5, rgb(0xf0c030));
  c.hline(159, 165, 69, rgb(0x8a6a20));
  dialoguePanel(c, rgb(0xf0c030));
  return c;
}

// 5: the harbour where the ship from Lab'rhaga came in.
Canvas harbour() {
  Canvas c(kScreenW, kScreenH);
  sky(c, 52, {rgb(0xf0b888), rgb(0xf8d8b0), rgb(0xe8f0f0)});
  cloud(c, 20, 12, 44, rgb(0xfff4ec), rgb(0xe8c8b8));
  // The sea fills rows 52 to 85, with wave dashes every 14 pixels staggered by (y * 5) % 11.
  c.vramp(0, 52, kScreenW, 34, {rgb(0x5a8ab8), rgb(0x2a5a8a), rgb(0x1a3a6a)});
  for (int y = 55; y < 86; y += 3)
    for (int x = (y * 5) % 11; x < kScreenW; x += 14) c.hline(x, x + 4, y, rgb(0x8ab8e0));
  // The longship with its striped sail.
  const Color hull = rgb(0x5a3a22), hullDark = rgb(0x3a2414);
  // The hull rises at both ends. Round shields sit every eight pixels along its side.
  c.polygon({{100, 56}, {170, 56}, {180, 48}, {176, 60}, {160, 66}, {110, 66}, {96, 60}, {92, 48}}, hull);
  c.hline(100, 170, 58, hullDark);
  for (int x = 106; x < 166; x += 8) c.ellipse(x, 61, 2.5, 2.5, rgb(0xd0a040));
  // The mast runs from row 14 to the hull. The sail spans x 115 to 154, with red stripes five
  // pixels wide every ten pixels, under a yard on row 17.
  c.vline(135, 14, 56, hullDark);
  c.rect(115, 18, 40, 30, rgb(0xf0e8d8));
  for (int x = 115; x < 155; x += 10) c.rect(x, 18, 5, 30, rgb(0xc83030));
  c.hline(113, 157, 17, hullDark);
  // A dark raised figurehead at the right end of the hull.
  c.polygon({{176, 60}, {180, 48}, {184, 44}, {182, 50}}, hullDark);
  // Pier in the foreground, crates and a gull.
  c.rect(0, 70, 90, 16, rgb(0x8a6440));
  for (int x = 0; x < 90; x += 8) c.vline(x, 70, 85, rgb(0x5a4028));
  c.hline(0, 89, 70, rgb(0xb08860));
  for (int x = 6; x < 90; x += 20) c.rect(x, 66, 3, 20, rgb(0x5a4028));
  // Two crates on the pier, the larger with a diagonal brace.
  c.rect(20, 58, 14, 12, rgb(0xb08050));
  c.frame(20, 58, 14, 12, rgb(0x6a4a2a));
  c.line(20, 58, 33, 69, rgb(0x6a4a2a));
  c.rect(36, 62, 10, 8, rgb(0xa07040));
  c.frame(36, 62, 10, 8, rgb(0x6a4a2a));
  // Gulls as flat M shapes: two pixels on each side at row y and a centre pixel dipping to y + 1.
  for (auto [x, y] : {std::pair{60, 20}, std::pair{74, 14}, std::pair{185, 22}}) {
    c.hline(x - 2, x - 1, y, pal::ink);
    c.set(x, y + 1, pal::ink);
    c.hline(x + 1, x + 2, y, pal::ink);
  }
  dialoguePanel(c, rgb(0xc83030));
  return c;
}

// 6: the back room of a tavern, lamps over a card table.
Canvas tavern() {
  // Wall planks ten pixels wide alternate between two shades via x % 20, with a dark seam on each
  // plank's left edge.
  Canvas c(kScreenW, kScreenH, rgb(0x4a2a1c));
  for (int x = 0; x < kScreenW; x += 10) {
    c.rect(x, 0, 10, 86, x % 20 ? rgb(0x5a3422) : rgb(0x52301e));
    c.vline(x, 0, 85, rgb(0x3a2014));
  }
  // Shelves with bottles.
  for (int sy : {18, 36}) {
    c.rect(110, sy, 84, 2, rgb(0x2e1a10));
    Rng rng{std::uint32_t(sy)};
    const Color glass[] = {rgb(0x3a8a4a), rgb(0x8a3a3a), rgb(0xc8a040), rgb(0x4a5aa0)};
    // Bottles every six pixels from x 113, each a random one of four glass colours. Bodies are 6
    // to 10 tall, with a 2 x 3 neck and a pale streak down the left edge.
    for (int x = 113; x < 190; x += 6) {
      Color g = glass[rng.range(0, 3)];
      int h = rng.range(6, 10);
      c.rect(x, sy - h, 4, h, g);
      c.rect(x + 1, sy - h - 3, 2, 3, g);
      c.vline(x, sy - h + 1, sy - 2, mix(g, rgb(0xffffff), 0.4));
    }
  }
  // Framed card poster.
  c.rect(20, 10, 26, 32, rgb(0x2e1a10));
  c.rect(22, 12, 22, 28, rgb(0xe8d8b0));
  c.rect(27, 16, 12, 17, rgb(0xf06030));
  c.frame(27, 16, 12, 17, rgb(0x5a1818));
  c.ellipse(33, 24, 3, 4, rgb(0xffd860));
  // Hanging lamps and their warm light.
  for (int lx : {60, 140}) {
    c.vline(lx, 0, 12, pal::ink);
    c.polygon({{lx - 6.0, 18}, {lx + 7.0, 18}, {lx + 3.0, 12}, {lx - 2.0, 12}}, rgb(0x2a4a2a));
    c.rect(lx - 2, 18, 5, 2, rgb(0xfff0b0));
    glow(c, lx, 22, 26, rgb(0xffc870));
  }
  // The table with a hand of cards and chips.
  c.rect(0, 70, kScreenW, 16, rgb(0x3a2014));
  c.ellipse(100, 68, 60, 12, rgb(0x5a3420));
  c.ellipse(100, 66, 56, 10, rgb(0x2a7a4a));
  c.ellipse(100, 66, 50, 8, rgb(0x30885a));
  // Five cards seven pixels apart, alternately raised by one pixel, with red and blue faces.
  for (int k = 0; k < 5; ++k) {
    int x = 80 + k * 7;
    c.rect(x, 61 + (k % 2), 5, 7, pal::white);
    c.rect(x + 1, 62 + (k % 2), 3, 5, k % 2 ? rgb(0xd03030) : rgb(0x3050c0));
  }
  // Two chip stacks, each of four chips rising one pixel per chip in alternating colours.
  for (int k = 0; k < 4; ++k) {
    c.ellipse(132, 66 - k, 3.5, 1.5, k % 2 ? rgb(0xd03030) : rgb(0xf0f0f0));
    c.ellipse(62, 68 - k, 3.5, 1.5, k % 2 ? rgb(0x3050c0) : rgb(0xf0c030));
  }
  dialoguePanel(c, rgb(0x30885a));
  return c;
}

// 7: the temple at the summit, above the clouds at twilight.
Canvas summitTemple() {
  Canvas c(kScreenW, kScreenH);
  sky(c, 80, {rgb(0x0c0a24), rgb(0x2a1a50), rgb(0x5a2a6a), rgb(0xa04a70)});
  Rng rng{70};
  stars(c, rng, 70, 50, rgb(0xffffff), rgb(0x8a7ac0));
  moon(c, 100, 22, 14, rgb(0xfff4e0), rgb(0xe0d0c0), false);
  ridge(c, 58, 8, 0.05, 0.7, 86, rgb(0x3a2a5a));
  // Sea of clouds below the summit.
  for (int k = 0; k < 12; ++k) cloud(c, k * 18 - 8, 62 + (k % 3) * 2, 28, rgb(0xc8a0c8), rgb(0x8a6a9a));
  c.rect(0, 67, kScreenW, 19, rgb(0xc8a0c8));
  c.dither(0, 72, kScreenW, 14, rgb(0xc8a0c8), rgb(0x8a6a9a), 6);
  // Stone steps up to a red gate with lanterns.
  c.polygon({{70, 86}, {130, 86}, {112, 60}, {88, 60}}, rgb(0x6a6480));
  for (int y = 62; y < 86; y += 3) {
    double half = 12 + (y - 60) * 0.7;
    c.hline(int(100 - half), int(100 + half), y, rgb(0x4a4460));
  }
  const Color gate = rgb(0xd03a30), gateDark = rgb(0x8a2020);
  // The pillars at x 80 and 116 each have a dark inner edge. The lintel is an ink band with a red
  // beam offset two rows below it, followed by a tie beam at row 34 and a plaque between them.
  c.rect(80, 30, 4, 32, gate);
  c.rect(116, 30, 4, 32, gate);
  c.rect(83, 30, 1, 32, gateDark);
  c.rect(119, 30, 1, 32, gateDark);
  c.polygon({{70, 24}, {130, 24}, {126, 28}, {74, 28}}, pal::ink);
  c.polygon({{72, 26}, {128, 26}, {125, 29}, {75, 29}}, gate);
  c.rect(76, 34, 48, 3, gate);
  c.rect(98, 29, 4, 5, gateDark);
  // Lanterns hang at x 74 and 126, just outside the pillars, each with a small glow.
  for (int lx : {74, 126}) {
    c.rect(lx - 2, 48, 5, 6, rgb(0xffc060));
    c.hline(lx - 2, lx + 2, 47, pal::ink);
    c.hline(lx - 2, lx + 2, 54, pal::ink);
    glow(c, lx, 51, 9, rgb(0xffc060));
  }
  dialoguePanel(c, rgb(0xa070f0));
  return c;
}

}  // namespace

// Venues 1 to 6 map to their scenes. Every other n, including 0, negatives and 7, gives the summit
// temple.
Canvas makeDuelVenue(int n) {
  switch (n) {
    case 1:
      return arena();
    case 2:
      return rooftop();
    case 3:
      return nobleGarden();
    case 4:
      return park();
    case 5:
      return harbour();
    case 6:
      return tavern();
    default:
      return summitTemple();
  }
}

}  // namespace ag
