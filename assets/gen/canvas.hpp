// Pixel-art canvas: integer-exact drawing at art resolution, saved as PNG through cairo.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ag {

// Straight (not premultiplied) 0xAARRGGBB.
using Color = std::uint32_t;

constexpr Color rgb(std::uint32_t hex) { return 0xFF000000u | (hex & 0xFFFFFFu); }
constexpr Color rgba(std::uint32_t hex, std::uint32_t alpha) { return (alpha << 24) | (hex & 0xFFFFFFu); }
constexpr Color kClear = 0;

// A colour key for sprite maps: each character of a row picks a colour, '.' leaves the pixel alone.
struct Key {
  char ch;
  Color color;
};

class Canvas {
 public:
  Canvas(int width, int height, Color fill = kClear);

  int width() const { return w_; }
  int height() const { return h_; }

  Color get(int x, int y) const;
  void set(int x, int y, Color c);  // silently clipped

  void fill(Color c);
  void rect(int x, int y, int w, int h, Color c);
  void frame(int x, int y, int w, int h, Color c);
  void hline(int x0, int x1, int y, Color c);
  void vline(int x, int y0, int y1, Color c);
  void line(int x0, int y0, int x1, int y1, Color c);
  // Filled ellipse centred on (cx, cy) in pixel-centre coordinates (cx = 3.5 puts the centre between pixels).
  void ellipse(double cx, double cy, double rx, double ry, Color c);
  void ring(double cx, double cy, double rx, double ry, double thickness, Color c);
  void polygon(std::initializer_list<std::pair<double, double>> pts, Color c);
  void polygon(const std::vector<std::pair<double, double>>& pts, Color c);
  // Rectangle with its corner pixels cut off, the usual soft pixel-art box.
  void roundRect(int x, int y, int w, int h, Color c, int cut = 1);
  // Two-colour ordered dither; level 0..16 is the share of `b`.
  void dither(int x, int y, int w, int h, Color a, Color b, int level);
  // Vertical band gradient through the given ramp, dithered at band edges so the palette stays small.
  void vramp(int x, int y, int w, int h, const std::vector<Color>& ramp);
  void sprite(int x, int y, std::initializer_list<std::string_view> rows, std::initializer_list<Key> keys);
  // One-pixel outline drawn on clear pixels next to non-clear ones.
  void outline(Color c);
  void blit(const Canvas& src, int x, int y);

  // Folds the rarest colours into their nearest frequent neighbours until at most `maxColors` remain.
  void limitPalette(int maxColors);

  bool savePng(const std::string& path) const;

 private:
  int w_, h_;
  std::vector<Color> px_;
};

// Ordered-dither threshold (0..15) of the 4x4 Bayer matrix.
int bayer(int x, int y);

// Mixes two colours, t in 0..1, rounding to the nearest channel value.
Color mix(Color a, Color b, double t);

}  // namespace ag
