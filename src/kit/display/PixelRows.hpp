// The row loops every painter ends in: a row of premultiplied pixels filled, blended or copied, with
// cairo's rounding, eight or four pixels at a time where the processor offers it.
#pragma once

#include <cstdint>

namespace kit::display::paint {

// What a row of a picture is made of: then it can be copied, skipped or must be blended.
enum class RowKind { OPAQUE, CLEAR, MIXED };
RowKind kindOf(const std::uint32_t* row, int count);

// Sets `count` pixels to `value`.
void fillRow(std::uint32_t* out, int count, std::uint32_t value);
// Premultiplied source-over of `count` pixels, with cairo's rounding.
void blendRow(std::uint32_t* out, const std::uint32_t* source, int count);
// Source-over of one premultiplied colour onto `count` pixels, with cairo's rounding.
void blendColourRow(std::uint32_t* out, std::uint32_t colour, int count);
// Source-over of `count` premultiplied pixels: copied when all are opaque, skipped when all are clear.
void paintRow(std::uint32_t* out, const std::uint32_t* source, int count);
// The same, onto a backdrop of the opaque `backdrop` colour that `out` does not hold yet.
void paintRowOnto(std::uint32_t* out, const std::uint32_t* source, int count, std::uint32_t backdrop);

// The loops the routines above may use, narrowest first. They take the widest the processor runs; the
// others are reached only through rowsOn, so that tests can hold each to the plain one.
enum class Path { PLAIN, SSE2, AVX2 };
struct Rows {
  void (*blendRow)(std::uint32_t* out, const std::uint32_t* source, int count);
  void (*blendColourRow)(std::uint32_t* out, std::uint32_t colour, int count);
  void (*paintRow)(std::uint32_t* out, const std::uint32_t* source, int count);
  void (*paintRowOnto)(std::uint32_t* out, const std::uint32_t* source, int count, std::uint32_t backdrop);
};
// The routines kept to `path` and the paths narrower than it; none when this build or processor lacks it.
const Rows* rowsOn(Path path);

}  // namespace kit::display::paint
