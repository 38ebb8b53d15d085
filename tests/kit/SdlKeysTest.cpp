// SDL keys onto the conventional key codes: every named key is reachable, both sides of a modifier
// share a code, and letters and digits are found by place when the layout puts other characters there.
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>

#include "gale2d/utils/GaleKeyboard.hpp"
#include "kit/backend/sdl/SdlKeys.hpp"

using kit::backend::keyCodeFromSdl;

namespace {

struct KeyCase {
  SDL_Keycode key;
  int code;
};

// clang-format off
const KeyCase kKeys[] = {
    {SDLK_BACKSPACE, 8}, {SDLK_TAB, 9}, {SDLK_INSERT, 45}, {SDLK_RETURN, 13},
    {SDLK_KP_ENTER, 13}, {SDLK_DELETE, 46}, {SDLK_NUMLOCKCLEAR, 144}, {SDLK_CAPSLOCK, 20},
    {SDLK_SCROLLLOCK, 145}, {SDLK_LSHIFT, 16}, {SDLK_RSHIFT, 16}, {SDLK_LCTRL, 17},
    {SDLK_RCTRL, 17}, {SDLK_LALT, 18}, {SDLK_RALT, 18}, {SDLK_LGUI, 91},
    {SDLK_RGUI, 92}, {SDLK_PAUSE, 19}, {SDLK_ESCAPE, 27}, {SDLK_LEFT, 37},
    {SDLK_RIGHT, 39}, {SDLK_UP, 38}, {SDLK_DOWN, 40}, {SDLK_HOME, 36},
    {SDLK_END, 35}, {SDLK_PAGEUP, 33}, {SDLK_PAGEDOWN, 34}, {SDLK_0, 48},
    {SDLK_1, 49}, {SDLK_2, 50}, {SDLK_3, 51}, {SDLK_4, 52},
    {SDLK_5, 53}, {SDLK_6, 54}, {SDLK_7, 55}, {SDLK_8, 56},
    {SDLK_9, 57}, {SDLK_KP_0, 96}, {SDLK_KP_1, 97}, {SDLK_KP_2, 98},
    {SDLK_KP_3, 99}, {SDLK_KP_4, 100}, {SDLK_KP_5, 101}, {SDLK_KP_6, 102},
    {SDLK_KP_7, 103}, {SDLK_KP_8, 104}, {SDLK_KP_9, 105}, {SDLK_KP_PERIOD, 110},
    {SDLK_KP_COMMA, 188}, {SDLK_COMMA, 188}, {SDLK_KP_DIVIDE, 111}, {SDLK_KP_MULTIPLY, 106},
    {SDLK_KP_PLUS, 107}, {SDLK_KP_MINUS, 109}, {SDLK_a, 65}, {SDLK_b, 66},
    {SDLK_c, 67}, {SDLK_d, 68}, {SDLK_e, 69}, {SDLK_f, 70},
    {SDLK_g, 71}, {SDLK_h, 72}, {SDLK_i, 73}, {SDLK_j, 74},
    {SDLK_k, 75}, {SDLK_l, 76}, {SDLK_m, 77}, {SDLK_n, 78},
    {SDLK_o, 79}, {SDLK_p, 80}, {SDLK_q, 81}, {SDLK_r, 82},
    {SDLK_s, 83}, {SDLK_t, 84}, {SDLK_u, 85}, {SDLK_v, 86},
    {SDLK_w, 87}, {SDLK_x, 88}, {SDLK_y, 89}, {SDLK_z, 90},
    {SDLK_EQUALS, 187}, {SDLK_BACKQUOTE, 192}, {SDLK_SLASH, 191}, {SDLK_BACKSLASH, 220},
    {SDLK_LEFTBRACKET, 219}, {SDLK_RIGHTBRACKET, 221}, {SDLK_SEMICOLON, 186}, {SDLK_QUOTE, 222},
    {SDLK_MINUS, 189}, {SDLK_PERIOD, 190}, {SDLK_F1, 112}, {SDLK_F2, 113},
    {SDLK_F3, 114}, {SDLK_F4, 115}, {SDLK_F5, 116}, {SDLK_F6, 117},
    {SDLK_F7, 118}, {SDLK_F8, 119}, {SDLK_F9, 120}, {SDLK_F10, 121},
    {SDLK_F11, 122}, {SDLK_F12, 123}, {SDLK_SPACE, 32},
    // Keys the framework does not name are not delivered at all.
    {SDLK_F13, 0}, {SDLK_MENU, 0}, {SDLK_PRINTSCREEN, 0}, {SDLK_UNKNOWN, 0},
    {SDLK_EXCLAIM, 0}, {SDLK_KP_EQUALS, 0},
};
// clang-format on

TEST(SdlKeys, EachKeyGivesItsConventionalCode) {
  for (const auto& k : kKeys) EXPECT_EQ(keyCodeFromSdl(k.key), k.code) << SDL_GetKeyName(k.key);
}

TEST(SdlKeys, EveryNamedKeyOfTheFrameworkCanBeTyped) {
  gale2d::utils::GaleKeyboard keyboard;
  std::set<int> typed;
  for (const auto& k : kKeys) typed.insert(keyCodeFromSdl(k.key));
  for (const auto& [code, name] : gale2d::utils::GaleKeyboard::_keyInt)
    EXPECT_TRUE(typed.count(code)) << "no key gives \"" << name << "\" (" << code << ")";
}

TEST(SdlKeys, LettersAndDigitsByPlaceWhenTheLayoutNamesThemOtherwise) {
  const struct {
    SDL_Keycode key;
    SDL_Scancode place;
    int code;
  } cases[] = {
      {0x444, SDL_SCANCODE_A, 65},            // Cyrillic ef on the A key
      {0x44F, SDL_SCANCODE_Z, 90},            // Cyrillic ya on the Z key
      {SDLK_AMPERSAND, SDL_SCANCODE_1, 49},   // French digit row
      {0xE0, SDL_SCANCODE_0, 48},             // French a-grave on the 0 key
      {SDLK_q, SDL_SCANCODE_A, 81},           // a layout's own letter wins over its place
      {SDLK_EXCLAIM, SDL_SCANCODE_SLASH, 0},  // punctuation has no fallback
  };
  for (const auto& c : cases) EXPECT_EQ(keyCodeFromSdl(c.key, c.place), c.code) << c.key;
}

}  // namespace
