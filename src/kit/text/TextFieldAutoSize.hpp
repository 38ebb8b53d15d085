// Whether a text field keeps the size it was given or grows to fit its text.
#pragma once

namespace kit::text {

// NONE keeps the field's width and height and clips the text to them; LEFT sizes the field to its text,
// its left edge staying at the field's origin.
enum class TextFieldAutoSize { NONE, LEFT };

}  // namespace kit::text
