// How a file name or an identifier stands in a trace line: on one line, and never more than a few hundred
// characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kit::utils {

// The most characters of a name a line shows; a longer name is cut there and "..." follows it.
constexpr std::size_t kMaxShownChars = 200;

// `name` with every byte that would break the line, blur where a quoted name ends, or reach the terminal
// as more than text written as \xNN: the ASCII and C1 controls, the quote, the backslash, bytes that are
// no UTF-8, and characters that change the writing direction or hide (U+200E, U+202E, U+2066...). Cut
// to kMaxShownChars characters of that, an escape counting as the four it shows; the cut falls between
// characters and escapes, never inside one.
std::string shownName(std::string_view name);

}  // namespace kit::utils
