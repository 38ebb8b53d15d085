// Where the lines of a text field sit across its width.
#pragma once

namespace kit::text {

// JUSTIFY spreads every line but a paragraph's last; since lines only end at "\n", every line is a
// paragraph's last and justified text sits as LEFT does.
enum class TextFormatAlign { LEFT, RIGHT, CENTER, JUSTIFY };

}  // namespace kit::text
