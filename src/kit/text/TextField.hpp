// A block of text: UTF-8 with "\n" line breaks, styled by text formats, painted in one colour.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/display/CairoHandles.hpp"
#include "kit/display/DisplayObject.hpp"
#include "kit/text/TextFieldAutoSize.hpp"
#include "kit/text/TextFormat.hpp"

namespace kit::text {

class Font;

class TextField : public display::DisplayObject {
 public:
  TextField() = default;

  const std::string& text() const { return look_.text; }
  // In characters.
  int length() const { return int(look_.starts.size()) - 1; }
  // The new text takes the default format, whatever formats the old text had. Bytes that are not
  // UTF-8 become U+FFFD.
  void setText(const std::string& text);

  // Held as a copy: changing the format object afterwards leaves the field alone.
  const TextFormat& defaultTextFormat() const { return look_.defaultFormat; }
  void setDefaultTextFormat(const TextFormat& format) { look_.defaultFormat = format; }

  // Applies the properties `format` sets to the characters [beginIndex, endIndex); beginIndex -1 means
  // the whole text and endIndex -1 the one character at beginIndex. Indices count characters, not bytes.
  void setTextFormat(const TextFormat& format, int beginIndex = -1, int endIndex = -1);
  // The format in force at character `index` (the default format past the end), unset properties
  // included as unset.
  TextFormat formatAt(int index) const;

  // 0xRRGGBB; text is always painted fully opaque.
  std::uint32_t textColor() const { return look_.textColor; }
  void setTextColor(std::uint32_t rgb) { look_.textColor = rgb; }
  // On: only faces loaded through kit::text::Font are used. Off: a family no loaded face has is
  // looked up among the system's fonts.
  bool embedFonts() const { return look_.embedFonts; }
  void setEmbedFonts(bool embedded) { look_.embedFonts = embedded; }
  TextFieldAutoSize autoSize() const { return look_.autoSize; }
  void setAutoSize(TextFieldAutoSize autoSize) { look_.autoSize = autoSize; }
  bool selectable = true;

  // With autoSize NONE the size given; otherwise the laid-out text plus its gutter.
  double width() const;
  double height() const;
  void setWidth(double width) { look_.width = width; }
  void setHeight(double height) { look_.height = height; }
  // The size of the laid-out text without the gutter, at 1:1.
  double textWidth() const;
  double textHeight() const;

  // Blank space between the field's edges and its text.
  static constexpr double GUTTER = 2;

  // Takes from `other` everything its painted text follows from: the text, its formats and colour, the
  // font switches, the sizing, and the faces its family names find now, which this field goes on
  // painting in when a face read later takes one of the names. The glyphs `other` last laid out come
  // along, so nothing is laid out again to paint the same text.
  void copyTextFrom(const TextField& other);
  // Whether this field, as last painted, would paint what `other` paints now: the same text the same way
  // in the same faces (a font loaded since can change which face a name finds). False before it has been
  // painted, unless both texts are empty and so paint nothing.
  bool paintsLike(const TextField& other) const;

 protected:
  void renderContent(cairo_t* cr) const override;

 private:
  struct Run {
    int begin;
    int end;
    TextFormat format;
    bool operator==(const Run&) const = default;
  };
  // Everything the painted text follows from, so that copying it, comparing it and keying the layout
  // cache on it take every part or none.
  struct Look {
    std::string text;
    std::vector<std::size_t> starts{0};  // byte offset of each character, plus the end
    std::vector<Run> runs;               // cover the text in order, without gaps
    TextFormat defaultFormat;
    double width = 100;
    double height = 100;
    std::uint32_t textColor = 0;
    bool embedFonts = false;
    TextFieldAutoSize autoSize = TextFieldAutoSize::NONE;
    bool operator==(const Look&) const = default;
  };
  struct Layout;
  // The glyphs the last paint placed, and all they were placed from.
  struct Placed;
  using Faces = std::map<std::string, std::shared_ptr<Font>>;

  // The loaded face `format`'s family names for this field, if any.
  std::shared_ptr<Font> faceOf(const TextFormat& format) const;
  // The loaded face each run's family names, then the default format's.
  std::vector<std::shared_ptr<Font>> faces() const;
  Layout layout(cairo_t* cr) const;
  // Places every piece's glyphs for painting into `cr`, whose font options are set.
  std::shared_ptr<const Placed> place(cairo_t* cr) const;
  std::string slice(int begin, int end) const;

  Look look_;
  // Set on a copy: the faces its family names found when it was copied, which it paints in instead of
  // those the names find when it is painted. A name it did not hold then is looked up when painted.
  std::optional<Faces> copiedFaces_;
  // Kept across paints: a field shown every frame with the same text is laid out once.
  mutable std::shared_ptr<const Placed> placed_;
};

}  // namespace kit::text
