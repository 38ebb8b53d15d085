// The graphics module: drawing state, and painting shapes, images and text into the handler's canvas
// in call order.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gale2d/Color.hpp"
#include "gale2d/FramePaints.hpp"
#include "gale2d/utils/Drawable.hpp"
#include "gale2d/utils/Font.hpp"
#include "gale2d/utils/Image.hpp"
#include "gale2d/utils/Quad.hpp"
#include "kit/display/Bitmap.hpp"
#include "kit/display/BlendMode.hpp"
#include "kit/display/Graphics.hpp"
#include "kit/display/JointStyle.hpp"
#include "kit/display/Sprite.hpp"
#include "kit/geom/ColorTransform.hpp"
#include "kit/geom/Matrix.hpp"
#include "kit/geom/Rectangle.hpp"
#include "kit/text/TextField.hpp"
#include "kit/text/TextFormat.hpp"

namespace gale2d::utils {

class SpriteBatch;

class GaleGraphics {
 public:
  // A corner of a polygon.
  struct Point {
    double x = 0;
    double y = 0;
  };

  // Puts the scratch sprite on the stage; touches neither the canvas nor the colours, which the handler
  // makes afterwards.
  GaleGraphics();
  virtual ~GaleGraphics() = default;

  // The stored transform: each call replaces values, none combines with them, and no painting reads them.
  virtual void origin();
  virtual void translate(double dx, double dy);
  virtual void rotate(double angle);
  virtual void scale(double sx, double sy);
  virtual void shear(double kx, double ky);
  // There is no transform stack: both do nothing.
  virtual void push() {}
  virtual void pop() {}

  // Empties the vector layer and fills the canvas with the background colour made opaque.
  virtual void clear();
  // The handler's frame is over. Paints reach the canvas when the frame ends, or sooner when anything
  // uses the canvas or a picture they read; a frame that repeats the last one leaves the canvas as it is.
  void endFrame();
  // Opaque white drawing colour, black background, "alpha" blending, line width and point size 1.
  virtual void reset();
  // Components are limited to 0..255, fractions kept; the handler gets a new record.
  virtual void setColor(double r = 255, double g = 255, double b = 255, double a = 255);
  // The handler's record itself, not a copy.
  virtual std::shared_ptr<Color> getColor();
  // Shows at the next clear.
  virtual void setBackgroundColor(double r = 255, double g = 255, double b = 255, double a = 255);
  virtual std::shared_ptr<Color> getBackgroundColor();
  virtual void setLineWidth(double width);
  virtual double getLineWidth();
  // "none", "miter" or "bevel"; other names are ignored. Stored only: outlines use the kit's own join.
  virtual void setLineJoin(const std::string& join);
  virtual std::string getLineJoin();
  virtual void setPointSize(double size);
  virtual double getPointSize();
  // A font without a kit font (or none) becomes current but leaves the text in the face it had.
  virtual void setFont(const std::shared_ptr<Font>& font);
  virtual std::shared_ptr<Font> getFont();
  virtual std::shared_ptr<Font> setNewFont(const std::string& path, double size = 12);
  // "additive", "alpha", "subtractive" or "multiplicative"; other names are ignored. Images only.
  virtual void setBlendMode(const std::string& mode = "alpha");
  virtual std::string getBlendMode();

  // Shapes are painted in the drawing colour at its alpha, at exactly their own coordinates, and stay
  // on the live layer above the canvas until the next shape, image or frame. "line" outlines a rectangle
  // or circle and every other mode fills it.
  virtual void rectangle(const std::string& mode, double x, double y, double width, double height);
  virtual void circle(const std::string& mode, double x, double y, double radius, double segments = 0);
  // The filled square from (x, y) to (x + point size, y + point size).
  virtual void point(double x, double y);
  // The line from (c, d) to (a, b).
  virtual void line(double a, double b, double c, double d);
  // The connected line through the pairs (x1, y1, x2, y2, ...). An odd last number is removed from
  // `points`; an empty list writes "Array is empty." and changes nothing.
  virtual void line(std::vector<double>& points);
  // Paints nothing.
  virtual void arc(const std::string& mode, double x, double y, double radius, double angle1, double angle2,
                   double segments = 10);
  // "fill" fills the closed polygon and every other mode outlines it; no points paint nothing.
  virtual void polygon(const std::string& mode, const std::vector<Point>& points);
  // Hands everything to the drawable; without one nothing happens.
  virtual void draw(const std::shared_ptr<Drawable>& drawable, double x = 0, double y = 0, double r = 0,
                    double sx = 1, double sy = 1, double ox = 0, double oy = 0,
                    const std::shared_ptr<Quad>& quad = nullptr);
  // The picture's point (ox, oy) lands at (x, y), turned by r then scaled; with a quad only the quad's
  // rectangle shows, never turned. Colours are multiplied by the drawing colour, alpha included.
  virtual void bitmap(const std::shared_ptr<kit::display::BitmapData>& bitmapData, double x = 0, double y = 0,
                      double sx = 1, double sy = 1, double r = 0, double ox = 0, double oy = 0,
                      const std::shared_ptr<Quad>& quad = nullptr);
  // The text's top-left corner at (x, y), scaled and turned about its own point (ox, oy), in the drawing
  // colour at full opacity.
  virtual void print(const std::string& text, double x = 0, double y = 0, double r = 0, double sx = 1,
                     double sy = 1, double ox = 0, double oy = 0);
  // Sets the text field up for wrapped text and keeps the alignment for the next setFont; paints nothing.
  virtual void printf(const std::string& text, double x, double y, std::int32_t limit,
                      const std::string& align = "left", double r = 0, double sx = 1, double sy = 1,
                      double ox = 0, double oy = 0);

  virtual std::shared_ptr<Image> newImage(const std::string& path);
  virtual std::shared_ptr<Font> newFont(const std::string& path, double size = 12);
  // Defined beside SpriteBatch, which decides how a batch is made.
  std::shared_ptr<SpriteBatch> newSpriteBatch(const std::shared_ptr<Image>& image, std::int32_t size = 1000,
                                              const std::string& usage = "dynamic");
  virtual std::shared_ptr<Quad> newQuad(double x, double y, std::int32_t width, std::int32_t height,
                                        std::int32_t sw, std::int32_t sh);

  std::shared_ptr<kit::display::Sprite> _sprite;
  std::shared_ptr<kit::display::Bitmap> _bm;
  kit::geom::Matrix _mat;
  std::optional<kit::display::BlendMode> _blendMode;
  kit::geom::ColorTransform _colorTransform;
  std::shared_ptr<Font> _font;
  kit::geom::Rectangle _bufferRect;
  std::shared_ptr<kit::text::TextField> _textField;
  kit::text::TextFormat _textFormat;
  double _pointSize = 1;
  double _lineWidth = 1;
  kit::display::JointStyle _jointStyle = kit::display::JointStyle::ROUND;
  std::shared_ptr<kit::display::Graphics> gr;
  double _angle = 0;
  double _scaleX = 0;
  double _scaleY = 0;
  double _kx = 0;
  double _ky = 0;
  double _dx = 0;
  double _dy = 0;

 private:
  void useLineStyle();
  void useFill();
  // The vector layer into the canvas, as it is: no matrix, colour transform, blend mode or clip.
  void paintLayer();

  FramePaints paints_;
};

}  // namespace gale2d::utils
