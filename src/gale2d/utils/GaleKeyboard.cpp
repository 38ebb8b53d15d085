// The 96-key table and held-key queries.
#include "gale2d/utils/GaleKeyboard.hpp"

#include <utility>

#include "gale2d/Gale.hpp"
#include "gale2d/Handler.hpp"

namespace gale2d::utils {

namespace {

// clang-format off
constexpr std::pair<std::int32_t, const char*> kKeyTable[] = {
    {8, "backspace"}, {9, "tab"},       {45, "insert"},    {13, "return"},      {46, "delete"},
    {144, "numlock"}, {20, "capslock"}, {145, "scrolllock"}, {16, "lshift"},   {17, "lctrl"},
    {18, "lalt"},     {91, "lgui"},     {92, "rgui"},      {19, "pause"},       {27, "escape"},
    {37, "left"},     {39, "right"},    {38, "up"},        {40, "down"},        {36, "home"},
    {35, "end"},      {33, "pageup"},   {34, "pagedown"},  {48, "0"},           {49, "1"},
    {50, "2"},        {51, "3"},        {52, "4"},         {53, "5"},           {54, "6"},
    {55, "7"},        {56, "8"},        {57, "9"},         {96, "kp0"},         {97, "kp1"},
    {98, "kp2"},      {99, "kp3"},      {100, "kp4"},      {101, "kp5"},        {102, "kp6"},
    {103, "kp7"},     {104, "kp8"},     {105, "kp9"},      {110, "kp."},        {188, "kp,"},
    {111, "kp/"},     {106, "kp*"},     {107, "kp+"},      {109, "kp-"},        {65, "a"},
    {66, "b"},        {67, "c"},        {68, "d"},         {69, "e"},           {70, "f"},
    {71, "g"},        {72, "h"},        {73, "i"},         {74, "j"},           {75, "k"},
    {76, "l"},        {77, "m"},        {78, "n"},         {79, "o"},           {80, "p"},
    {81, "q"},        {82, "r"},        {83, "s"},         {84, "t"},           {85, "u"},
    {86, "v"},        {87, "w"},        {88, "x"},         {89, "y"},           {90, "z"},
    {187, "="},       {192, "`"},       {191, "/"},        {220, "\\"},         {219, "["},
    {221, "]"},       {186, ";"},       {222, "'"},        {112, "f1"},         {113, "f2"},
    {114, "f3"},      {115, "f4"},      {116, "f5"},       {117, "f6"},         {118, "f7"},
    {119, "f8"},      {120, "f9"},      {121, "f10"},      {122, "f11"},        {123, "f12"},
    {32, " "},
};
// clang-format on

}  // namespace

// The tables are static and shared by every keyboard object. Each construction empties them and
// fills them again from kKeyTable, undoing an earlier reset().
GaleKeyboard::GaleKeyboard() {
  _keyChar.clear();
  _keyInt.clear();
  for (const auto& [code, name] : kKeyTable) _setMap(code, name);
}

// Reads Gale::handler, so it needs a handler. An unknown name arrives as -1 from toInt and fails
// the code >= 0 test, as does any code past the end of the handler's key list.
bool GaleKeyboard::isDown(std::int32_t code) const {
  const auto& keys = Gale::handler->keys;
  return code >= 0 && std::size_t(code) < keys.size() && keys[std::size_t(code)];
}

bool GaleKeyboard::isDown(const std::string& name) const { return isDown(toInt(name)); }

// Writes both directions; a name or code set again replaces the earlier entry in its map, while
// the old pairing stays in the other map.
void GaleKeyboard::_setMap(std::int32_t code, const std::string& name) {
  _keyChar[name] = code;
  _keyInt[code] = name;
}

// For example, 65 gives "a", and 32 gives " ".
std::string GaleKeyboard::toChar(std::int32_t code) {
  auto it = _keyInt.find(code);
  return it == _keyInt.end() ? "unknown" : it->second;
}

// Looks up the exact name; case matters, so "A" is not in the table and gives -1.
std::int32_t GaleKeyboard::toInt(const std::string& name) {
  auto it = _keyChar.find(name);
  return it == _keyChar.end() ? -1 : it->second;
}

}  // namespace gale2d::utils
