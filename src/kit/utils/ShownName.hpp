// How a file name or an identifier stands in a trace line: on one line, and never more than a few hundred
// characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kit::utils {

// The most characters of a name a line shows; a longer name is cut there and "..." follows it.
constexpr std::size_t kMaxShownChars = 200;

// `name` with every byte that would break the line or blur where a quoted name ends (control
// characters, the quote, the backslash) written as \xNN, cut to kMaxShownChars characters of that.
// A name is cut between UTF-8 characters, never inside one.
std::string shownName(std::string_view name);

}  // namespace kit::utils
