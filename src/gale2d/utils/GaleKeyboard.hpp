// The keyboard module: the key table (codes to names and back) and which keys are held.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

namespace gale2d::utils {

class GaleKeyboard {
 public:
  GaleKeyboard();
  virtual ~GaleKeyboard() = default;

  // The handler's held-key flag for a key given by code or by name; false for anything else.
  virtual bool isDown(std::int32_t code) const;
  virtual bool isDown(const std::string& name) const;
  bool isDown(const char* name) const { return isDown(std::string(name)); }
  bool isDown(bool) const { return false; }
  bool isDown(double) const { return false; }

  virtual bool hasTextInput() const { return _textInput; }
  virtual void setTextInput(bool enable = true) { _textInput = enable; }
  // Repeats never reach the game as such: the setting is accepted and ignored.
  virtual void setKeyRepeat(bool) {}
  virtual bool hasKeyRepeat() const { return false; }

  static void _setMap(std::int32_t code, const std::string& name);
  // "unknown" for a code outside the table.
  static std::string toChar(std::int32_t code);
  // -1 for a name outside the table.
  static std::int32_t toInt(const std::string& name);

  bool _textInput = false;
  inline static std::unordered_map<std::string, std::int32_t> _keyChar;
  inline static std::map<std::int32_t, std::string> _keyInt;
  // Empties the table until the next keyboard module fills it again.
  static void reset() {
    _keyChar.clear();
    _keyInt.clear();
  }
};

}  // namespace gale2d::utils
