// Laying out a text field's lines with the faces its formats name, and painting them.
#include "kit/text/TextField.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "kit/display/CairoHandles.hpp"
#include "kit/geom/ColorTransform.hpp"
#include "kit/text/Font.hpp"

namespace kit::text {

namespace {

// What text is set in when its format names no size.
constexpr double kDefaultSize = 12;

// Length of the UTF-8 sequence at `s[i]`, or 0 when it is malformed, overlong, a surrogate or too large.
std::size_t sequenceLength(const std::string& s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  // Below 0x80 a byte is ASCII and stands alone; the lead byte's high bits give the sequence
  // length.
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  std::size_t len;
  std::uint32_t cp;
  if ((lead & 0xE0) == 0xC0) {
    len = 2, cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    len = 3, cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    len = 4, cp = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the string counts as malformed.
  if (i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    // Every byte after the lead must be a continuation byte (10xxxxxx); its six low bits are
    // shifted into the code point.
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // Indexed by length, the smallest code point that length may encode; below it the form is
  // overlong, e.g. C0 80 yields 0, which is under 0x80 and refused.
  static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

// Measuring and painting both set these options, so widths measured on the scratch surface match
// what is painted.
void applyFontOptions(cairo_t* cr) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  // Advances rounded to whole device pixels keep glyphs on the pixel grid at every scale.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

// Sets `font`, the loaded face `format`'s family names, or else the system's face of that family, and
// the size `format` names on `cr`; false when there is nothing to set text in.
bool selectFont(cairo_t* cr, const TextFormat& format, const std::shared_ptr<Font>& font, bool embeddedOnly) {
  const double size = format.size.value_or(kDefaultSize);
  // Written as !(size > 0) so that NaN is refused along with zero and negatives.
  if (!(size > 0) || !std::isfinite(size)) return false;
  if (font) {
    cairo_set_font_face(cr, font->impl().face);
  } else if (!embeddedOnly) {
    // Without a registered face, cairo's toy face is asked for by the family name, or by
    // sans-serif when the format names none.
    cairo_font_face_t* system = cairo_toy_font_face_create(format.font ? format.font->c_str() : "sans-serif",
                                                           CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_face(cr, system);
    // The context keeps its own reference, so this one can go at once.
    cairo_font_face_destroy(system);
  } else {
    return false;
  }
  cairo_set_font_size(cr, size);
  // Any error the context now holds, such as a failed face, counts as having no font.
  return cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

}  // namespace

// Each piece is one run's share of one line, with its measured advance; lines stack with no gap
// between them.
struct TextField::Layout {
  struct Piece {
    // Character indices, turned into byte offsets through look_.starts by slice.
    int begin, end;
    TextFormat format;
    double advance;
  };
  struct Line {
    std::vector<Piece> pieces;
    TextFormatAlign align = TextFormatAlign::LEFT;
    double width = 0, ascent = 0, descent = 0;
  };
  std::vector<Line> lines;
  double width = 0;
  double height = 0;
};

// Each malformed byte becomes U+FFFD on its own; starts maps character index to byte offset, plus
// a final entry at the byte length. E.g. "a\xFFb" gives the bytes a, EF BF BD, b and starts {0, 1,
// 4, 5}.
void TextField::setText(const std::string& text) {
  std::string& out = look_.text;
  std::vector<std::size_t>& starts = look_.starts;
  out.clear();
  starts.clear();
  for (std::size_t i = 0; i < text.size();) {
    starts.push_back(out.size());
    if (const std::size_t len = sequenceLength(text, i)) {
      out.append(text, i, len);
      i += len;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  starts.push_back(out.size());
  // Earlier runs are dropped: the whole text gets one run in the default format, and an empty text
  // gets none.
  look_.runs.clear();
  const int count = length();
  if (count > 0) look_.runs.push_back({0, count, look_.defaultFormat});
}

// A negative beginIndex formats the whole text, a negative endIndex just the one character at
// beginIndex; both are clamped to the text.
void TextField::setTextFormat(const TextFormat& format, int beginIndex, int endIndex) {
  const int count = length();
  if (beginIndex < 0) {
    beginIndex = 0;
    endIndex = count;
  } else if (endIndex < 0) {
    endIndex = beginIndex + 1;
  }
  beginIndex = std::min(beginIndex, count);
  endIndex = std::clamp(endIndex, beginIndex, count);
  if (beginIndex == endIndex) return;

  std::vector<Run> split;
  // Each run is cut into before, inside and after the range; with runs [0,10) and the range 3..5
  // this gives [0,3), [3,5) merged and [5,10).
  for (const Run& run : look_.runs) {
    const int cuts[] = {run.begin, std::clamp(beginIndex, run.begin, run.end),
                        std::clamp(endIndex, run.begin, run.end), run.end};
    for (int k = 0; k < 3; ++k) {
      // Drops empty parts, which arise when the range misses the run or covers one of its ends.
      if (cuts[k] == cuts[k + 1]) continue;
      Run part{cuts[k], cuts[k + 1], run.format};
      // Only the middle part takes the new format, merged over what the run already had.
      if (k == 1) part.format.merge(format);
      split.push_back(std::move(part));
    }
  }
  look_.runs = std::move(split);
}

// The first run covering index; an index outside every run, as on an empty text, gets the default
// format.
TextFormat TextField::formatAt(int index) const {
  for (const Run& run : look_.runs)
    if (index >= run.begin && index < run.end) return run.format;
  return look_.defaultFormat;
}

std::string TextField::slice(int begin, int end) const {
  const std::vector<std::size_t>& starts = look_.starts;
  return look_.text.substr(starts[begin], starts[end] - starts[begin]);
}

// Faces copied by copyTextFrom come first, so a copy keeps painting in its source's faces even
// after a later font replaces that family in the registry.
std::shared_ptr<Font> TextField::faceOf(const TextFormat& format) const {
  if (!format.font) return nullptr;
  if (copiedFaces_) {
    const auto found = copiedFaces_->find(*format.font);
    if (found != copiedFaces_->end()) return found->second;
  }
  return Font::byName(*format.font);
}

// One entry per run and then the default's; the order matters, since Placed::faces is compared
// with this list element by element.
std::vector<std::shared_ptr<Font>> TextField::faces() const {
  std::vector<std::shared_ptr<Font>> out;
  out.reserve(look_.runs.size() + 1);
  for (const Run& run : look_.runs) out.push_back(faceOf(run.format));
  out.push_back(faceOf(look_.defaultFormat));
  return out;
}

TextField::Layout TextField::layout(cairo_t* cr) const {
  Layout out;
  const int count = length();
  const bool embedded = look_.embedFonts;
  auto addLine = [&](int begin, int end) {
    Layout::Line line;
    // An empty line still takes the height of the format at its place.
    const TextFormat here = formatAt(begin < count || count == 0 ? begin : count - 1);
    line.align = here.align.value_or(TextFormatAlign::LEFT);
    auto grow = [&] {
      cairo_font_extents_t fe;
      cairo_font_extents(cr, &fe);
      line.ascent = std::max(line.ascent, fe.ascent);
      line.descent = std::max(line.descent, fe.descent);
    };
    // An empty line has no run to measure, so only its height comes from the format's face.
    if (begin == end && selectFont(cr, here, faceOf(here), embedded)) grow();
    for (const Run& run : look_.runs) {
      const int from = std::max(run.begin, begin);
      const int to = std::min(run.end, end);
      // A run whose face cannot be set is skipped entirely and adds neither width nor height.
      if (from >= to || !selectFont(cr, run.format, faceOf(run.format), embedded)) continue;
      cairo_text_extents_t te;
      cairo_text_extents(cr, slice(from, to).c_str(), &te);
      line.pieces.push_back({from, to, run.format, te.x_advance});
      line.width += te.x_advance;
      grow();
    }
    out.width = std::max(out.width, line.width);
    out.height += line.ascent + line.descent;
    out.lines.push_back(std::move(line));
  };
  int lineStart = 0;
  // Running up to count closes the last line; for "ab\nc" (count 4) the lines are [0,2) and [3,4),
  // the newline belonging to neither.
  for (int i = 0; i <= count; ++i) {
    // Only a character's first byte is read; a newline is one byte, and no multi-byte sequence
    // starts with '\n'.
    if (i == count || look_.text[look_.starts[i]] == '\n') {
      addLine(lineStart, i);
      lineStart = i + 1;
    }
  }
  return out;
}

namespace {

// Measures on a scratch target at 1:1; without the memory for one, there is no text to measure.
template <typename F>
double measured(F&& f) {
  // The 1x1 surface gives a fresh context with an identity matrix, so sizes come out unscaled.
  display::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return 0;
  display::ContextPtr cr(cairo_create(surface.get()));
  applyFontOptions(cr.get());
  return f(cr.get());
}

}  // namespace

double TextField::textWidth() const {
  return measured([&](cairo_t* cr) { return layout(cr).width; });
}

double TextField::textHeight() const {
  return measured([&](cairo_t* cr) { return layout(cr).height; });
}

double TextField::width() const {
  // With auto-size the field is its text's extent plus a gutter on both sides.
  return look_.autoSize == TextFieldAutoSize::NONE ? look_.width : textWidth() + 2 * GUTTER;
}

double TextField::height() const {
  return look_.autoSize == TextFieldAutoSize::NONE ? look_.height : textHeight() + 2 * GUTTER;
}

// A snapshot of what a placement depended on, with the positioned glyphs it produced; it is shared
// through a shared_ptr, so copies reuse it.
struct TextField::Placed {
  struct Piece {
    cairo_scaled_font_t* font;  // referenced
    std::vector<cairo_glyph_t> glyphs;
  };

  Placed() = default;
  Placed(const Placed&) = delete;
  Placed& operator=(const Placed&) = delete;
  // Copying is deleted so that each scaled-font reference taken in place is released exactly once,
  // here.
  ~Placed() {
    for (const Piece& piece : pieces) cairo_scaled_font_destroy(piece.font);
  }

  // Everything the placing read.
  Look look;
  cairo_matrix_t matrix{};
  std::vector<std::shared_ptr<Font>> faces;  // what each run's family, then the default's, named

  std::vector<Piece> pieces;
};

namespace {

bool sameMatrix(const cairo_matrix_t& a, const cairo_matrix_t& b) {
  return a.xx == b.xx && a.yx == b.yx && a.xy == b.xy && a.yy == b.yy && a.x0 == b.x0 && a.y0 == b.y0;
}

}  // namespace

std::shared_ptr<const TextField::Placed> TextField::place(cairo_t* cr) const {
  auto placed = std::make_shared<Placed>();
  placed->look = look_;
  cairo_get_matrix(cr, &placed->matrix);
  placed->faces = faces();

  const Layout laid = layout(cr);
  const double fieldWidth = look_.autoSize == TextFieldAutoSize::NONE ? look_.width : laid.width + 2 * GUTTER;
  // Only with no rotation or skew can origins be snapped to the pixel grid.
  const bool upright = placed->matrix.xy == 0 && placed->matrix.yx == 0;
  double top = GUTTER;
  for (const Layout::Line& line : laid.lines) {
    double x = GUTTER;
    // Right-aligned lines end a gutter short of the field's edge; centred lines split the spare
    // width evenly, e.g. 100 wide with a 40-wide line starts at 30.
    if (line.align == TextFormatAlign::RIGHT) x = fieldWidth - GUTTER - line.width;
    if (line.align == TextFormatAlign::CENTER) x = (fieldWidth - line.width) / 2;
    const double baseline = top + line.ascent;
    for (const Layout::Piece& piece : line.pieces) {
      if (selectFont(cr, piece.format, faceOf(piece.format), look_.embedFonts)) {
        double px = x, py = baseline;
        // Glyph origins on whole device pixels keep the text sharp however it is scaled.
        if (upright) {
          // Rounded in device space, then taken back to user space for cairo.
          cairo_user_to_device(cr, &px, &py);
          px = std::round(px);
          py = std::round(py);
          cairo_device_to_user(cr, &px, &py);
        }
        // Placed from the current point, as cairo_show_text places them.
        cairo_move_to(cr, px, py);
        cairo_get_current_point(cr, &px, &py);
        cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
        const std::string utf8 = slice(piece.begin, piece.end);
        cairo_glyph_t* glyphs = nullptr;
        int count = 0;
        // Positions are in user space, starting at the current point read back just above.
        if (cairo_scaled_font_text_to_glyphs(font, px, py, utf8.data(), int(utf8.size()), &glyphs, &count,
                                             nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS) {
          // cairo_get_scaled_font answers a pointer the context owns, so the piece takes its own
          // reference.
          placed->pieces.push_back(
              {cairo_scaled_font_reference(font), std::vector<cairo_glyph_t>(glyphs, glyphs + count)});
        }
        // A failed conversion drops the piece, though x still advances past it.
        cairo_glyph_free(glyphs);
      }
      x += piece.advance;
    }
    top += line.ascent + line.descent;
  }
  // Clears the path begun by move_to, so that it does not carry over into what the caller draws
  // next.
  cairo_new_path(cr);
  return placed;
}

void TextField::copyTextFrom(const TextField& other) {
  look_ = other.look_;
  Faces found;
  const auto keep = [&](const TextFormat& format) {
    // emplace keeps the first face found for a family; faceOf on other resolves through other's
    // own copied faces first.
    if (format.font) found.emplace(*format.font, other.faceOf(format));
  };
  for (const Run& run : look_.runs) keep(run.format);
  keep(look_.defaultFormat);
  copiedFaces_ = std::move(found);
  placed_ = other.placed_;
}

bool TextField::paintsLike(const TextField& other) const {
  // An empty text paints nothing, in whatever face.
  if (look_.text.empty() && other.look_.text.empty()) return true;
  // This field must have placed once; its snapshot of faces is checked against other's current
  // faces.
  return placed_ && look_ == other.look_ && placed_->faces == other.faces();
}

void TextField::renderContent(cairo_t* cr) const {
  if (look_.text.empty()) return;
  const bool fixed = look_.autoSize == TextFieldAutoSize::NONE;
  // Only a fixed-size field needs a positive size; an auto-sized one takes its size from the text.
  if (fixed && !(look_.width > 0 && look_.height > 0)) return;

  cairo_save(cr);
  applyFontOptions(cr);
  cairo_matrix_t matrix;
  cairo_get_matrix(cr, &matrix);
  const Placed* last = placed_.get();
  // Glyphs are placed again whenever the look, the transform or any face differs from what the
  // last placement read.
  if (!last || !(last->look == look_) || !sameMatrix(last->matrix, matrix) || last->faces != faces())
    placed_ = place(cr);
  if (fixed) {
    cairo_rectangle(cr, 0, 0, look_.width, look_.height);
    cairo_clip(cr);
  }
  // textColor is 0xRRGGBB, so text paints opaque.
  const geom::Rgb c = geom::channelsOf(look_.textColor);
  cairo_set_source_rgb(cr, c.r, c.g, c.b);
  // Glyphs already carry their positions, so only each piece's scaled font has to be set.
  for (const Placed::Piece& piece : placed_->pieces) {
    cairo_set_scaled_font(cr, piece.font);
    cairo_show_glyphs(cr, piece.glyphs.data(), int(piece.glyphs.size()));
  }
  // Undoes the font options, the clip and the source set above.
  cairo_restore(cr);
}

}  // namespace kit::text
