// Names in trace lines: what is escaped, what is shown as it is, and where a long name is cut.
#include <gtest/gtest.h>

#include <string>

#include "kit/utils/ShownName.hpp"

namespace {

using kit::utils::kMaxShownChars;
using kit::utils::shownName;

// Each name goes through shownName and must match the expected text exactly. A byte is escaped as
// a backslash, x and two lowercase hex digits, and each byte of a rejected sequence gets its own
// escape.
TEST(ShownName, EscapesWhatATerminalWouldActOnOrThatHidesAndShowsTextAsItIs) {
  // The what field only labels a failing case through SCOPED_TRACE; name is the input and shown
  // the exact output expected.
  const struct {
    const char* what;
    std::string name;
    std::string shown;
  } cases[] = {
      {"plain text", "img/begin.png", "img/begin.png"},
      {"accents, CJK and an emoji", "caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x8E\xB4",
       "caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x8E\xB4"},
      {"ASCII controls, quote and backslash", "a\n\x1b[2J\"\\\x7f", "a\\x0a\\x1b[2J\\x22\\x5c\\x7f"},
      {"bytes that are no UTF-8", "\xFF\xFE.png", "\\xff\\xfe.png"},
      {"a lone 8-bit CSI",
       "a\x9b"
       "2Jb",
       "a\\x9b2Jb"},
      {"the C1 CSI as a character",
       "a\xC2\x9B"
       "2J",
       "a\\xc2\\x9b2J"},
      {"a lead byte cut short", "a\xE2\x80", "a\\xe2\\x80"},
      {"an overlong slash", "\xC0\xAF", "\\xc0\\xaf"},
      {"an encoded surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      {"right-to-left override", "gnp.\xE2\x80\xAEtxt", "gnp.\\xe2\\x80\\xaetxt"},
      {"left-to-right and right-to-left marks", "\xE2\x80\x8E\xE2\x80\x8F", "\\xe2\\x80\\x8e\\xe2\\x80\\x8f"},
      {"a directional isolate and its end", "\xE2\x81\xA6x\xE2\x81\xA9", "\\xe2\\x81\\xa6x\\xe2\\x81\\xa9"},
      {"a line separator",
       "a\xE2\x80\xA8"
       "b",
       "a\\xe2\\x80\\xa8b"},
      {"a zero-width space and a byte order mark", "\xE2\x80\x8B\xEF\xBB\xBF",
       "\\xe2\\x80\\x8b\\xef\\xbb\\xbf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(shownName(c.name), c.shown);
  }
}

// A long name keeps its first kMaxShownChars characters, an escape counting as the four it shows, and
// the cut never falls inside a character or an escape.
TEST(ShownName, ALongNameIsCutBetweenCharacters) {
  // The lengths below are all built around 200, so the assertion stops the build if the limit
  // changes rather than letting every case here fail for an unrelated reason.
  static_assert(kMaxShownChars == 200);
  // 199 plain characters leave room for exactly one more character, which is where the multibyte
  // cases place theirs.
  const std::string a199(199, 'a');
  std::string fullOfCjk, cjk200;
  // 300 three-byte characters make 900 bytes; counted in bytes the cut would fall after 66 of
  // them, so expecting 200 shows characters are counted.
  for (int i = 0; i < 300; ++i) fullOfCjk += "\xE6\x97\xA5";
  for (int i = 0; i < 200; ++i) cjk200 += "\xE6\x97\xA5";
  // In the escape cases, 198 characters and one four-character escape make 202, and 190 characters
  // and three escapes make 202 too; each is past 200, so the escapes are dropped whole before the
  // "...".
  const struct {
    const char* what;
    std::string name;
    std::string shown;
  } cases[] = {
      {"exactly at the limit", std::string(200, 'a'), std::string(200, 'a')},
      {"one past it", std::string(201, 'a'), std::string(200, 'a') + "..."},
      {"a three-byte character last within the limit", a199 + "\xE2\x82\xAC" + "b", a199 + "\xE2\x82\xAC..."},
      {"a four-byte character across the limit", a199 + "b\xF0\x9F\x8E\xB4", a199 + "b..."},
      {"characters of three bytes count as one each", fullOfCjk, cjk200 + "..."},
      {"an escape that would pass the limit", std::string(198, 'a') + "\n", std::string(198, 'a') + "..."},
      {"an escaped character that would pass it", std::string(190, 'a') + "\xE2\x80\xAE",
       std::string(190, 'a') + "..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(shownName(c.name), c.shown);
  }
}

}  // namespace
