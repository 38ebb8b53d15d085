// Shared colours of the game's art and a seeded random source, so every picture comes out the same each
// build.
#pragma once

#include <cstdint>

#include "canvas.hpp"

namespace ag {

namespace pal {
// Neutrals and the dialogue panel.
constexpr Color ink = rgb(0x14101e);
constexpr Color night = rgb(0x1c1a2e);
constexpr Color panel = rgb(0x181828);
constexpr Color panelHi = rgb(0x24243a);
constexpr Color panelRim = rgb(0x5a5a7a);
constexpr Color white = rgb(0xf4f4f0);
constexpr Color grey = rgb(0x8c8c9c);
constexpr Color greyDark = rgb(0x4c4c5e);

// Skin tones, light to dark, each with its shade.
constexpr Color skinA = rgb(0xf2c8a0), skinAShade = rgb(0xd89e78);
constexpr Color skinB = rgb(0xe0a878), skinBShade = rgb(0xbc7e56);
constexpr Color skinC = rgb(0xa86c44), skinCShade = rgb(0x80502e);
constexpr Color skinOld = rgb(0xe8bc98), skinOldShade = rgb(0xc09070);

// Element colours: light, main, dark.
constexpr Color fireLight = rgb(0xffd860), fire = rgb(0xf06030), fireDark = rgb(0xa02828);
constexpr Color waterLight = rgb(0x9ad8ff), water = rgb(0x3878e0), waterDark = rgb(0x1c3c90);
constexpr Color windLight = rgb(0xf0fff4), wind = rgb(0xb4e8c4), windDark = rgb(0x5a9e7a);
constexpr Color dirtLight = rgb(0xd8a868), dirt = rgb(0x9a6236), dirtDark = rgb(0x5c3a20);

constexpr Color gold = rgb(0xf0c040), goldDark = rgb(0xa87a20), goldLight = rgb(0xfff0a0);
constexpr Color red = rgb(0xd83838), redDark = rgb(0x801c28);
constexpr Color green = rgb(0x58c048), greenDark = rgb(0x2c7030);
constexpr Color purple = rgb(0x8a4ab8), purpleDark = rgb(0x4c2470);
}  // namespace pal

// Small deterministic generator (xorshift32); the seed fixes every "random" detail of a picture.
class Rng {
 public:
  explicit Rng(std::uint32_t seed) : s_(seed ? seed : 0x9e3779b9u) {}
  std::uint32_t next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  int range(int lo, int hi) { return lo + int(next() % std::uint32_t(hi - lo + 1)); }  // inclusive
  double unit() { return (next() >> 8) * (1.0 / 16777216.0); }

 private:
  std::uint32_t s_;
};

}  // namespace ag
