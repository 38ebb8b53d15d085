// The graphics module: its state, and painting through the kit's BitmapData::draw on the canvas.
#include "gale2d/utils/GaleGraphics.hpp"

#include "gale2d/Gale.hpp"
#include "gale2d/Handler.hpp"
#include "kit/Lib.hpp"
#include "kit/display/Stage.hpp"

namespace gale2d::utils {

namespace {

using kit::display::BlendMode;
using kit::display::JointStyle;

// The canvas painting goes into; none before the handler has made it.
const std::shared_ptr<kit::display::BitmapData>& canvas() {
  // A function-local empty pointer, so a reference can still be returned while Gale::handler is
  // unset; callers test the result before painting.
  static const std::shared_ptr<kit::display::BitmapData> none;
  return Gale::handler ? Gale::handler->canvas : none;
}

// The handler's drawing colour as the integer that the kit's lineStyle, beginFill and setTextColor
// calls take.
std::uint32_t drawingRgb() { return std::uint32_t(Gale::handler->get_intColor()); }

// Maps the stored alpha from 0..255 to the kit's 0..1; for example, 128 gives about 0.502.
double drawingAlpha() { return Gale::handler->color->a / 255.0; }

// Each component is clamped on its own, so (300, -5, 12.5, 255) becomes (255, 0, 12.5, 255). A new
// record is made on every call, so a Color fetched earlier keeps its old values.
std::shared_ptr<Color> limitedColor(double r, double g, double b, double a) {
  r = Gale::clamp(r, 0, 255);
  g = Gale::clamp(g, 0, 255);
  b = Gale::clamp(b, 0, 255);
  a = Gale::clamp(a, 0, 255);
  return std::make_shared<Color>(Color{r, g, b, a});
}

// Pictures are drawn tinted by the drawing colour.
void tintBy(kit::geom::ColorTransform& tint, const Color& color) {
  // Turns 0..255 into multipliers of 0..1, so 255 leaves a channel as it is and 128 roughly halves
  // it.
  tint.redMultiplier = color.r / 255.0;
  tint.greenMultiplier = color.g / 255.0;
  tint.blueMultiplier = color.b / 255.0;
  tint.alphaMultiplier = color.a / 255.0;
}

}  // namespace

// Needs kit::Lib::current() and its stage to exist. The text field gets the still-empty default
// format here; setFont later fills in the face and size.
GaleGraphics::GaleGraphics() {
  _lineWidth = 1;
  _pointSize = 1;
  _sprite = std::make_shared<kit::display::Sprite>();
  gr = _sprite->graphics;
  _bm = std::make_shared<kit::display::Bitmap>();
  _jointStyle = JointStyle::ROUND;
  _textField = std::make_shared<kit::text::TextField>();
  _textField->setText("");
  _textField->setDefaultTextFormat(_textFormat);
  _textField->setEmbedFonts(true);
  _textField->selectable = false;
  _textField->visible = true;
  _textField->setAutoSize(kit::text::TextFieldAutoSize::LEFT);
  _sprite->addChild(_bm);
  kit::Lib::current()->stage()->addChild(_sprite);
}

// Puts back the stored transform values with scale 1, which the member initialisers leave at 0.
void GaleGraphics::origin() {
  _angle = 0;
  _scaleX = 1;
  _scaleY = 1;
  _kx = 0;
  _ky = 0;
  _dx = 0;
  _dy = 0;
}

void GaleGraphics::translate(double dx, double dy) {
  _dx = dx;
  _dy = dy;
}

void GaleGraphics::rotate(double angle) { _angle = angle; }

void GaleGraphics::scale(double sx, double sy) {
  _scaleX = sx;
  _scaleY = sy;
}

void GaleGraphics::shear(double kx, double ky) {
  _kx = kx;
  _ky = ky;
}

// The vector layer is emptied even when there is no canvas yet; only the fill needs one.
void GaleGraphics::clear() {
  gr->clear();
  if (const auto& c = canvas()) paints_.clear(c, std::uint32_t(Gale::handler->get_intBgColor()));
}

void GaleGraphics::endFrame() { paints_.endFrame(); }

// Needs Gale::handler, because setColor and setBackgroundColor write into its records.
void GaleGraphics::reset() {
  setColor(255, 255, 255, 255);
  setBackgroundColor(0, 0, 0, 255);
  setBlendMode("alpha");
  _lineWidth = 1;
  _pointSize = 1;
}

// The tint is refreshed here, and bitmap refreshes it again from the handler's record before each
// picture.
void GaleGraphics::setColor(double r, double g, double b, double a) {
  const auto color = limitedColor(r, g, b, a);
  Gale::handler->color = color;
  tintBy(_colorTransform, *color);
}

std::shared_ptr<Color> GaleGraphics::getColor() { return Gale::handler->color; }

void GaleGraphics::setBackgroundColor(double r, double g, double b, double a) {
  Gale::handler->bgColor = limitedColor(r, g, b, a);
}

std::shared_ptr<Color> GaleGraphics::getBackgroundColor() { return Gale::handler->bgColor; }

void GaleGraphics::setLineWidth(double width) { _lineWidth = width; }

double GaleGraphics::getLineWidth() { return _lineWidth; }

// "none" is stored as ROUND, which getLineJoin turns back into "none", so the name survives a
// round trip.
void GaleGraphics::setLineJoin(const std::string& join) {
  if (join == "none") {
    _jointStyle = JointStyle::ROUND;
  } else if (join == "miter") {
    _jointStyle = JointStyle::MITER;
  } else if (join == "bevel") {
    _jointStyle = JointStyle::BEVEL;
  }
}

std::string GaleGraphics::getLineJoin() {
  switch (_jointStyle) {
    case JointStyle::ROUND:
      return "none";
    case JointStyle::MITER:
      return "miter";
    case JointStyle::BEVEL:
      return "bevel";
  }
  // Reached only for a JointStyle value the switch does not list.
  return "";
}

void GaleGraphics::setPointSize(double size) { _pointSize = size; }

double GaleGraphics::getPointSize() { return _pointSize; }

// The format is applied both as the default for new text and over the whole current text, from 0
// to length(), so text already set changes face too.
void GaleGraphics::setFont(const std::shared_ptr<Font>& font) {
  _font = font;
  const auto kitFont = font ? font->getKitFont() : nullptr;
  if (!kitFont) return;  // nothing to name: the text keeps the face it had
  _textFormat.font = kitFont->fontName;
  _textFormat.size = font->getSize();
  _textField->setDefaultTextFormat(_textFormat);
  _textField->setTextFormat(_textFormat, 0, _textField->length());
}

std::shared_ptr<Font> GaleGraphics::getFont() { return _font; }

std::shared_ptr<Font> GaleGraphics::setNewFont(const std::string& path, double size) {
  auto font = newFont(path, size);
  setFont(font);
  return font;
}

// An unknown name leaves the previous mode in place; before any call the mode is unset and reads
// back as "alpha".
void GaleGraphics::setBlendMode(const std::string& mode) {
  if (mode == "additive") {
    _blendMode = BlendMode::ADD;
  } else if (mode == "alpha") {
    _blendMode = BlendMode::ALPHA;
  } else if (mode == "subtractive") {
    _blendMode = BlendMode::SUBTRACT;
  } else if (mode == "multiplicative") {
    _blendMode = BlendMode::MULTIPLY;
  }
}

std::string GaleGraphics::getBlendMode() {
  // No mode set paints as normal blending, which is what "alpha" names.
  switch (_blendMode.value_or(BlendMode::NORMAL)) {
    case BlendMode::ADD:
      return "additive";
    case BlendMode::ALPHA:
    case BlendMode::NORMAL:
      return "alpha";
    case BlendMode::SUBTRACT:
      return "subtractive";
    case BlendMode::MULTIPLY:
      return "multiplicative";
  }
  return "";
}

// Reads the width and colour when the shape is drawn, so a later setColor does not change shapes
// already painted.
void GaleGraphics::useLineStyle() { gr->lineStyle(_lineWidth, drawingRgb(), drawingAlpha()); }

void GaleGraphics::useFill() { gr->beginFill(drawingRgb(), drawingAlpha()); }

void GaleGraphics::paintLayer() {
  // The scratch sprite paints its vector layer and nothing else: its bitmap child never holds a picture.
  if (const auto& c = canvas()) paints_.shape(c, *gr);
}

// Clearing first leaves only this shape in the vector layer, so paintLayer paints just it and no
// earlier shape again.
void GaleGraphics::rectangle(const std::string& mode, double x, double y, double width, double height) {
  gr->clear();
  if (mode == "line") {
    useLineStyle();
    gr->drawRect(x, y, width, height);
  } else {
    useFill();
    gr->drawRect(x, y, width, height);
    gr->endFill();
  }
  paintLayer();
}

// The segment count is not used; the kit draws the circle its own way.
void GaleGraphics::circle(const std::string& mode, double x, double y, double radius, double /*segments*/) {
  gr->clear();
  if (mode == "line") {
    useLineStyle();
    gr->drawCircle(x, y, radius);
  } else {
    useFill();
    gr->drawCircle(x, y, radius);
    gr->endFill();
  }
  paintLayer();
}

// Uses the current point size as both sides; with size 1 it fills a 1x1 square at (x, y).
void GaleGraphics::point(double x, double y) { rectangle("fill", x, y, _pointSize, _pointSize); }

void GaleGraphics::line(double a, double b, double c, double d) {
  gr->clear();
  useLineStyle();
  gr->moveTo(c, d);
  gr->lineTo(a, b);
  paintLayer();
}

// The caller's vector is changed: {0,0,10,10,5} loses the 5, then becomes moveTo(0,0) and
// lineTo(10,10). A single pair gives only the moveTo.
void GaleGraphics::line(std::vector<double>& points) {
  if (points.empty()) {
    kit::Lib::trace("Array is empty.");
    return;
  }
  if (points.size() % 2 != 0) points.pop_back();
  gr->clear();
  useLineStyle();
  for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
    if (i == 0) {
      gr->moveTo(points[0], points[1]);
    } else {
      gr->lineTo(points[i], points[i + 1]);
    }
  }
  paintLayer();
}

void GaleGraphics::arc(const std::string&, double, double, double, double, double, double) {}

// The closing lineTo back to the first corner closes the outline as well as the fill.
void GaleGraphics::polygon(const std::string& mode, const std::vector<Point>& points) {
  if (points.empty()) return;
  gr->clear();
  if (mode == "fill") {
    useFill();
  } else {
    useLineStyle();
  }
  gr->moveTo(points[0].x, points[0].y);
  for (std::size_t i = 1; i < points.size(); ++i) gr->lineTo(points[i].x, points[i].y);
  gr->lineTo(points[0].x, points[0].y);
  gr->endFill();
  paintLayer();
}

// All arguments go through unchanged; this module adds no transform of its own.
void GaleGraphics::draw(const std::shared_ptr<Drawable>& drawable, double x, double y, double r, double sx,
                        double sy, double ox, double oy, const std::shared_ptr<Quad>& quad) {
  if (drawable) drawable->draw(x, y, r, sx, sy, ox, oy, quad);
}

// The matrix is built in order: origin to zero, rotation, scale, then position. With ox=10, sx=2
// and x=100, the picture's x=10 goes to 0, stays 0 when scaled, and lands at 100.
void GaleGraphics::bitmap(const std::shared_ptr<kit::display::BitmapData>& bitmapData, double x, double y,
                          double sx, double sy, double r, double ox, double oy,
                          const std::shared_ptr<Quad>& quad) {
  gr->clear();
  _mat.identity();
  _mat.translate(-ox, -oy);
  if (quad) {
    // A part of an image is never turned.
    _mat.translate(-quad->_x, -quad->_y);
  } else if (r != 0) {
    _mat.rotate(r);
  }
  // Scaling comes after rotating, so r turns the unscaled picture about its origin point.
  _mat.scale(sx, sy);
  _mat.translate(x, y);
  // Tinted again from the handler's current record, which getColor hands out and callers can
  // change directly.
  tintBy(_colorTransform, *Gale::handler->color);
  const auto& target = canvas();
  if (quad) {
    // Exactly where the quad's rectangle lands.
    _bufferRect.x = x - ox * sx;
    _bufferRect.y = y - oy * sy;
    _bufferRect.width = quad->_width * sx;
    _bufferRect.height = quad->_height * sy;
  } else {
    _bufferRect.setEmpty();
  }
  // Without a picture or a canvas nothing is painted, though the matrix, tint and clip are still
  // updated.
  if (bitmapData && target)
    paints_.picture(target, bitmapData, _mat, _colorTransform, _blendMode,
                    quad ? std::optional(_bufferRect) : std::nullopt);
}

// The field stays at (0, 0) and only the matrix places it. It scales, moves the scaled origin to
// zero, turns, then moves back plus (x, y); with r=0 the two shifts cancel and the top-left lands
// at (x, y).
void GaleGraphics::print(const std::string& text, double x, double y, double r, double sx, double sy,
                         double ox, double oy) {
  _textField->setTextColor(drawingRgb());
  _textField->visible = true;
  _textField->setText(text);
  _textField->y = 0;
  _textField->x = 0;
  _mat.identity();
  _mat.scale(sx, sy);
  _mat.translate(-ox * sx, -oy * sy);
  if (r != 0) _mat.rotate(r);
  _mat.translate(x + ox * sx, y + oy * sy);
  if (const auto& target = canvas()) paints_.text(target, *_textField, _mat);
}

// The width limit makes the field wrap. The alignment goes only into _textFormat, which reaches
// the field at the next setFont.
void GaleGraphics::printf(const std::string& text, double x, double y, std::int32_t limit,
                          const std::string& align, double r, double sx, double sy, double /*ox*/,
                          double /*oy*/) {
  using kit::text::TextFormatAlign;
  _textField->setTextColor(drawingRgb());
  _textField->visible = true;
  _textField->setWidth(limit);
  _textField->setText(text);
  _textField->x = x;
  _textField->y = y;
  _textField->rotation = r;
  _textField->scaleX = sx;
  _textField->scaleY = sy;
  if (align == "right") {
    _textFormat.align = TextFormatAlign::RIGHT;
  } else if (align == "center") {
    _textFormat.align = TextFormatAlign::CENTER;
  } else if (align == "justify") {
    _textFormat.align = TextFormatAlign::JUSTIFY;
  } else {
    _textFormat.align = TextFormatAlign::LEFT;
  }
}

// Each call makes a new object from the path; nothing is cached, so the same path loaded twice
// gives two images.
std::shared_ptr<Image> GaleGraphics::newImage(const std::string& path) {
  return std::make_shared<Image>(path);
}

std::shared_ptr<Font> GaleGraphics::newFont(const std::string& path, double size) {
  return std::make_shared<Font>(path, size);
}

std::shared_ptr<Quad> GaleGraphics::newQuad(double x, double y, std::int32_t width, std::int32_t height,
                                            std::int32_t sw, std::int32_t sh) {
  return std::make_shared<Quad>(x, y, width, height, sw, sh);
}

}  // namespace gale2d::utils
