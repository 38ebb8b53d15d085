// Stage modes and the per-frame composite.
#include "kit/display/Stage.hpp"

#include <cairo.h>

#include <cmath>
#include <typeinfo>
#include <vector>

#include "kit/Lib.hpp"
#include "kit/backend/Backend.hpp"
#include "kit/display/Bitmap.hpp"
#include "kit/display/BitmapData.hpp"
#include "kit/display/BitmapDataPaint.hpp"
#include "kit/display/PixelRows.hpp"
#include "kit/display/Sprite.hpp"
#include "kit/geom/ColorTransform.hpp"

namespace kit::display {

void Stage::setDisplayState(StageDisplayState state) {
  displayState_ = state;
  Lib::backend().setFullScreen(state != StageDisplayState::NORMAL, *this);
}

namespace {

// Something a frame paints that the pixel loops paint as cairo would: a picture on whole pixels, or a
// solid rectangle. Every pixel of one is worked out from that pixel alone, so the layers can be painted
// row after row instead of layer after layer, each row while it is still in the cache.
struct Layer {
  const BitmapData* picture;    // none: the rectangle
  const std::uint32_t* pixels;  // the picture's
  int stride;                   // the picture's, in pixels
  std::int64_t x0, y0, x1, y1;  // the device pixels it covers
  std::uint32_t colour;         // the rectangle's premultiplied colour
};

constexpr double kFar = 1 << 24;

bool whole(double v) { return std::isfinite(v) && v == std::floor(v) && std::abs(v) <= kFar; }

// Adds the layers `node` and its children paint, in painting order, with `node`'s (0, 0) at device pixel
// (dx, dy). False when any of them needs cairo, or is a picture `paintedInto` says the layers go into.
template <class PaintedInto>
bool collectLayers(const DisplayObject& node, std::int64_t dx, std::int64_t dy,
                   const PaintedInto& paintedInto, std::vector<Layer>& out) {
  if (double(std::abs(dx)) > kFar || double(std::abs(dy)) > kFar) return false;
  if (const auto* bitmap = dynamic_cast<const Bitmap*>(&node)) {
    const BitmapData* data = bitmap->bitmapData.get();
    if (data && data->width() > 0 && data->height() > 0) {
      if (paintedInto(*data)) return false;
      out.push_back(
          {data, data->pixels(), data->stride(), dx, dy, dx + data->width(), dy + data->height(), 0});
    }
  } else if (const auto* sprite = dynamic_cast<const Sprite*>(&node)) {
    std::vector<Graphics::FilledRectangle> rectangles;
    if (!sprite->graphics->filledRectangles(rectangles)) return false;
    for (const auto& r : rectangles) {
      const double left = std::min(r.x, r.x + r.width) + double(dx);
      const double right = std::max(r.x, r.x + r.width) + double(dx);
      const double top = std::min(r.y, r.y + r.height) + double(dy);
      const double bottom = std::max(r.y, r.y + r.height) + double(dy);
      if (!whole(left) || !whole(right) || !whole(top) || !whole(bottom)) return false;
      const std::uint32_t colour = paint::colourPixel(r.red, r.green, r.blue, r.alpha);
      if (colour != 0 && left < right && top < bottom)
        out.push_back({nullptr, nullptr, 0, std::int64_t(left), std::int64_t(top), std::int64_t(right),
                       std::int64_t(bottom), colour});
    }
  } else if (typeid(node) != typeid(DisplayObject) && typeid(node) != typeid(Stage)) {
    return false;  // content of a kind only its own renderContent knows
  }
  for (const auto& child : node.children()) {
    if (!child->visible) continue;
    if (child->rotation != 0 || child->scaleX != 1 || child->scaleY != 1 || !whole(child->x) ||
        !whole(child->y))
      return false;
    if (!collectLayers(*child, dx + std::int64_t(child->x), dy + std::int64_t(child->y), paintedInto, out))
      return false;
  }
  return true;
}

// Paints row `y`, columns [x0, x1), of one layer.
void paintLayerRow(const Layer& layer, std::uint32_t* row, std::int64_t y, std::int64_t x0, std::int64_t x1) {
  if (y < layer.y0 || y >= layer.y1) return;
  const std::int64_t from = std::max(x0, layer.x0), to = std::min(x1, layer.x1);
  if (from >= to) return;
  if (layer.picture) {
    const std::uint32_t* source = layer.pixels + (y - layer.y0) * layer.stride + (from - layer.x0);
    paint::paintRow(row + from, source, int(to - from));
  } else {
    paint::blendColourRow(row + from, layer.colour, int(to - from));
  }
}

// Paints `layers` over the stage colour into the target's clip, row after row.
void paintLayers(const paint::PixelTarget& target, const std::vector<Layer>& layers, std::uint32_t color) {
  const geom::Rgb c = geom::channelsOf(color);
  const std::uint32_t backdrop = paint::colourPixel(c.r, c.g, c.b, 1);
  for (const paint::Area& area : target.clip) {
    for (int y = area.y0; y < area.y1; ++y) {
      std::uint32_t* row = target.pixels + std::ptrdiff_t(y) * target.stride;
      std::size_t next = 0;
      // A first picture across the whole row makes the stage colour under it needed only where it is
      // not opaque.
      if (!layers.empty() && layers[0].picture && layers[0].x0 <= area.x0 && layers[0].x1 >= area.x1 &&
          y >= layers[0].y0 && y < layers[0].y1) {
        const Layer& first = layers[0];
        const std::uint32_t* source = first.pixels + (y - first.y0) * first.stride + (area.x0 - first.x0);
        paint::paintRowOnto(row + area.x0, source, area.x1 - area.x0, backdrop);
        next = 1;
      } else {
        paint::fillRow(row + area.x0, area.x1 - area.x0, backdrop);
      }
      for (; next < layers.size(); ++next) paintLayerRow(layers[next], row, y, area.x0, area.x1);
    }
  }
  cairo_surface_mark_dirty(target.surface);
}

// Everything a direct composite's pixels follow from: the stage colour, then each layer's picture (by
// its version, which no other picture or state shares), place and colour. collectLayers has read each
// picture's pixels, which paints anything pending into it first, so the versions are final.
std::vector<std::uint64_t> fingerprintOf(const std::vector<Layer>& layers, std::uint32_t color) {
  std::vector<std::uint64_t> marks{color};
  marks.reserve(1 + layers.size() * 6);
  for (const Layer& layer : layers)
    marks.insert(marks.end(),
                 {layer.picture ? layer.picture->version() : 0, std::uint64_t(layer.x0),
                  std::uint64_t(layer.y0), std::uint64_t(layer.x1), std::uint64_t(layer.y1), layer.colour});
  return marks;
}

}  // namespace

bool Stage::compositeDirectly(cairo_t* cr) const {
  const auto target = paint::pixelTarget(cr);
  if (!target) return false;
  std::vector<Layer> layers;
  const auto intoTarget = [into = target->surface](const BitmapData& picture) { return picture.backs(into); };
  if (!collectLayers(*this, target->dx, target->dy, intoTarget, layers)) return false;
  paintLayers(*target, layers, color);
  return true;
}

void Stage::composite(BitmapData& screen) {
  if (screen.width() == 0 || screen.height() == 0) return;
  std::vector<Layer> layers;
  const auto intoScreen = [&screen](const BitmapData& picture) { return &picture == &screen; };
  if (collectLayers(*this, 0, 0, intoScreen, layers)) {
    auto marks = fingerprintOf(layers, color);
    // The same layers onto the screen as it was left: the pixels would come out as they are.
    if (screen.version() == shownVersion_ && marks == shown_) return;
    screen.write([&](BitmapData::Writer& out) { paintLayers(paint::wholeOf(out), layers, color); });
    shown_ = std::move(marks);
    shownVersion_ = screen.version();
    return;
  }
  shown_.clear();
  screen.write([this](BitmapData::Writer& out) {
    ContextPtr cr(cairo_create(out.surface()));
    composite(cr.get());
  });
}

void Stage::composite(cairo_t* cr) const {
  if (compositeDirectly(cr)) return;
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  const geom::Rgb c = geom::channelsOf(color);
  cairo_set_source_rgb(cr, c.r, c.g, c.b);
  cairo_paint(cr);
  cairo_restore(cr);
  render(cr);
}

}  // namespace kit::display
