// The keyboard module: the key table both ways, held-key queries and the input flags.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "gale2d/Gale.hpp"
#include "gale2d/Handler.hpp"
#include "gale2d/utils/GaleKeyboard.hpp"
#include "support/Harness.hpp"

using gale2d::Gale;
using gale2d::utils::GaleKeyboard;

namespace {

// The framework's published key names, written out independently of the module.
// clang-format off
const std::pair<std::int32_t, const char*> kKeys[] = {
    {8, "backspace"}, {9, "tab"},      {45, "insert"}, {13, "return"}, {46, "delete"}, {144, "numlock"},
    {20, "capslock"}, {145, "scrolllock"}, {16, "lshift"}, {17, "lctrl"}, {18, "lalt"}, {91, "lgui"},
    {92, "rgui"},     {19, "pause"},   {27, "escape"}, {37, "left"},   {39, "right"},  {38, "up"},
    {40, "down"},     {36, "home"},    {35, "end"},    {33, "pageup"}, {34, "pagedown"}, {48, "0"},
    {49, "1"},        {50, "2"},       {51, "3"},      {52, "4"},      {53, "5"},      {54, "6"},
    {55, "7"},        {56, "8"},       {57, "9"},      {96, "kp0"},    {97, "kp1"},    {98, "kp2"},
    {99, "kp3"},      {100, "kp4"},    {101, "kp5"},   {102, "kp6"},   {103, "kp7"},   {104, "kp8"},
    {105, "kp9"},     {110, "kp."},    {188, "kp,"},   {111, "kp/"},   {106, "kp*"},   {107, "kp+"},
    {109, "kp-"},     {65, "a"},       {66, "b"},      {67, "c"},      {68, "d"},      {69, "e"},
    {70, "f"},        {71, "g"},       {72, "h"},      {73, "i"},      {74, "j"},      {75, "k"},
    {76, "l"},        {77, "m"},       {78, "n"},      {79, "o"},      {80, "p"},      {81, "q"},
    {82, "r"},        {83, "s"},       {84, "t"},      {85, "u"},      {86, "v"},      {87, "w"},
    {88, "x"},        {89, "y"},       {90, "z"},      {187, "="},     {192, "`"},     {191, "/"},
    {220, "\\"},      {219, "["},      {221, "]"},     {186, ";"},     {222, "'"},     {112, "f1"},
    {113, "f2"},      {114, "f3"},     {115, "f4"},    {116, "f5"},    {117, "f6"},    {118, "f7"},
    {119, "f8"},      {120, "f9"},     {121, "f10"},   {122, "f11"},   {123, "f12"},   {32, " "},
};
// clang-format on

TEST(KeyTable, EveryKeyBothWaysAndNothingElse) {
  // Constructing the module fills its static key table, which every lookup below reads.
  GaleKeyboard keyboard;
  // The table has 96 entries; the loop checks each one in both directions, and the sizes below
  // show that the module holds no more than these.
  ASSERT_EQ(std::size(kKeys), 96u);
  for (const auto& [code, name] : kKeys) {
    EXPECT_EQ(GaleKeyboard::toChar(code), name) << code;
    EXPECT_EQ(GaleKeyboard::toInt(name), code) << name;
  }
  EXPECT_EQ(GaleKeyboard::_keyInt.size(), 96u);
  EXPECT_EQ(GaleKeyboard::_keyChar.size(), 96u);

  const std::pair<std::int32_t, const char*> unnamed[] = {
      {0, "unknown"}, {189, "unknown"}, {190, "unknown"}, {300, "unknown"}, {-1, "unknown"}};
  for (const auto& [code, name] : unnamed) EXPECT_EQ(GaleKeyboard::toChar(code), name) << code;
  // toInt is exact and case-sensitive: "space" is not the name of 32, "A" is not the name of 65,
  // and "unknown" is not itself a key, so each gives -1.
  for (const char* name : {"space", "A", "rshift", "unknown", ""})
    EXPECT_EQ(GaleKeyboard::toInt(name), -1) << name;
}

TEST(KeyTable, ConstructionRebuildsTheTable) {
  GaleKeyboard first;
  // _setMap adds to the table that every instance shares.
  GaleKeyboard::_setMap(500, "extra");
  GaleKeyboard::_setMap(65, "A");  // replaces both directions of the same key code
  EXPECT_EQ(GaleKeyboard::toChar(65), "A");
  EXPECT_EQ(GaleKeyboard::toInt("A"), 65);
  // A new module rebuilds the table from its fixed list, dropping "extra" and restoring 65 as "a".
  GaleKeyboard second;
  EXPECT_EQ(GaleKeyboard::toInt("extra"), -1);
  EXPECT_EQ(GaleKeyboard::toChar(65), "a");
  EXPECT_EQ(GaleKeyboard::toInt("A"), -1);
}

TEST(Keyboard, HeldKeysByCodeOrName) {
  testkit::Harness h;
  h.boot([] { Gale::init(); });
  const auto& kb = *Gale::keyboard;
  h.input().keyDown(65);
  // Code 300 has no name, but it is still held by code, since the held flags grow to any code
  // written.
  h.input().keyDown(300);
  h.frames(1);
  EXPECT_TRUE(kb.isDown("a"));
  EXPECT_TRUE(kb.isDown(65));
  EXPECT_TRUE(kb.isDown(300));
  EXPECT_FALSE(kb.isDown("b"));
  // Names are matched exactly, so "A" does not find the held "a".
  EXPECT_FALSE(kb.isDown("A"));
  EXPECT_FALSE(kb.isDown("nosuchkey"));
  EXPECT_FALSE(kb.isDown(-1));
  // Code 301 lies past the flag list.
  EXPECT_FALSE(kb.isDown(301));
  // Both true and 65.0 read as not held, even though code 65 is down.
  EXPECT_FALSE(kb.isDown(true));
  EXPECT_FALSE(kb.isDown(65.0));
  h.input().keyUp(65);
  h.frames(1);
  EXPECT_FALSE(kb.isDown("a"));
}

TEST(Keyboard, TextInputAndKeyRepeatSettings) {
  testkit::Harness h;
  h.boot([] { Gale::init(); });
  auto& kb = *Gale::keyboard;
  // Text input starts off; setTextInput with no argument turns it on.
  EXPECT_FALSE(kb.hasTextInput());
  kb.setTextInput();
  EXPECT_TRUE(kb.hasTextInput());
  kb.setTextInput(false);
  EXPECT_FALSE(kb.hasTextInput());
  kb.setKeyRepeat(true);
  // Asking for key repeat leaves hasKeyRepeat false.
  EXPECT_FALSE(kb.hasKeyRepeat());
}

}  // namespace
