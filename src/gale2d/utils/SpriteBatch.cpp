// Sprite batches: tile data per sprite, runs per colour class and sheet, and the shared pool of runs.
#include "gale2d/utils/SpriteBatch.hpp"

#include <algorithm>
#include <cmath>

#include "gale2d/Gale.hpp"
#include "gale2d/utils/GaleGraphics.hpp"
#include "gale2d/utils/TilesheetCache.hpp"

namespace gale2d::utils {

// _tilesheet can be set from _image here only because it is declared after _image in the class;
// members start in declaration order, not in the order of this list.
SpriteBatch::SpriteBatch(std::shared_ptr<Image> image, std::int32_t size, std::string usage)
    : _image(std::move(image)),
      _size(size),
      _usageHint(std::move(usage)),
      _tilesheet(TilesheetCache::get(_image)) {
  // The whole-image quad that add and set use when given no quad; with no image or no bitmap it is
  // 0 by 0.
  const auto& bitmap = _image ? _image->_bitmapData : nullptr;
  _imageQuad = std::make_shared<Quad>(0, 0, bitmap ? bitmap->width() : 0, bitmap ? bitmap->height() : 0);
}

void SpriteBatch::setColor(double r, double g, double b, double a) {
  // Stored as fractions of 255: setColor(255, 128, 0) keeps 1, about 0.502 and 0, with alpha 1 by
  // default.
  _color = Color{r / 255, g / 255, b / 255, a / 255};
}

SpriteBatch::IntColor SpriteBatch::getColor() const {
  auto whole = [](double unit) {
    // Rounds half up back to the 0..255 scale: 0.502 * 255 + 0.5 is about 128.5, floored to 128.
    // NaN gives 0, and values past the int32 range are clamped before the cast.
    const double v = std::floor(unit * 255 + 0.5);
    if (std::isnan(v)) return std::int32_t(0);
    return std::int32_t(std::clamp(v, -2147483648.0, 2147483647.0));
  };
  return {whole(_color.r), whole(_color.g), whole(_color.b), whole(_color.a)};
}

bool SpriteBatch::isColored() const { return _color.r != 1 || _color.g != 1 || _color.b != 1; }

bool SpriteBatch::isAlpha() const { return _color.a != 1; }

std::shared_ptr<RenderItem> SpriteBatch::getRenderItem() {
  // Pooled runs come back as they were put in, the last one released first.
  if (RenderItemPool.empty()) return std::make_shared<RenderItem>();
  auto run = std::move(RenderItemPool.back());
  RenderItemPool.pop_back();
  return run;
}

SpriteBatch::Placement SpriteBatch::place(const Quad& quad, double x, double y, double r, double sx,
                                          double sy, double ox, double oy) {
  // A 32 by 16 quad with halves 16 and 8, ox = oy = 0, sx = 2 and sy = 1 gives px = -32 and py =
  // -8. With r = 0 the tile goes to (x + 32, y + 8) with matrix 2, 0, 0, 1; with a rotation the
  // offset is turned by r first.
  const double px = (ox - quad._halfWidth) * sx;
  const double py = (oy - quad._halfHeight) * sy;
  if (r == 0) return {x - px, y - py, sx, 0, 0, sy};
  const double c = std::cos(r);
  const double s = std::sin(r);
  const double tx = px * c + py * s;
  const double ty = -px * s + py * c;
  return {x - tx, y - ty, c * sx, -(s * sx), s * sy, c * sy};
}

void SpriteBatch::write(RenderItem& run, std::size_t at, const Placement& p, std::int32_t tile) const {
  // Seven values are always written (position, tile number, 2x2 matrix), then r, g, b for a
  // coloured run and alpha for an alpha run. numElementsPerQuad must count the same values,
  // because the caller sized renderList by it.
  double* out = run.renderList.data() + at;
  *out++ = p.x;
  *out++ = p.y;
  *out++ = tile;
  *out++ = p.a;
  *out++ = p.b;
  *out++ = p.c;
  *out++ = p.d;
  if (run.isColored) {
    *out++ = _color.r;
    *out++ = _color.g;
    *out++ = _color.b;
  }
  if (run.isAlpha) *out++ = _color.a;
}

void SpriteBatch::add(double x, double y, double r, double sx, double sy, double ox, double oy, double,
                      double, const std::shared_ptr<Quad>& quad) {
  if (_numQuads >= _size) return;
  const auto& q = quad ? quad : _imageQuad;
  const bool colored = isColored();
  const bool alpha = isAlpha();
  // A new run starts whenever the colour class or the sheet differs from the current run's, so
  // sprites that alternate between white and tinted each open a run.
  if (!_currentRenderItem || _currentRenderItem->isColored != colored ||
      _currentRenderItem->isAlpha != alpha || _currentRenderItem->tilesheet != _tilesheet) {
    auto run = getRenderItem();
    run->isColored = colored;
    run->isAlpha = alpha;
    run->numElementsPerQuad =
        colored ? (alpha ? RenderItem::NUM_ELEMENTS_RGB_ALPHA : RenderItem::NUM_ELEMENTS_RGB)
                : (alpha ? RenderItem::NUM_ELEMENTS_ALPHA : RenderItem::NUM_ELEMENTS_NO_RGB_ALPHA);
    run->tilesheet = _tilesheet;
    _renderItems.push_back(run);
    _currentRenderItem = std::move(run);
  }
  RenderItem& run = *_currentRenderItem;
  const Placement p = place(*q, x, y, r, sx, sy, ox, oy);
  const std::size_t at = run.renderList.size();
  run.renderList.resize(at + std::size_t(run.numElementsPerQuad));
  // The tile number comes from the batch's current sheet, which here is the run's own, because a
  // mismatch would have opened a new run.
  write(run, at, p, _tilesheet->addTileRectID(q));
  ++run.numQuads;
  ++_numQuads;
}

void SpriteBatch::set(std::int32_t id, double x, double y, double r, double sx, double sy, double ox,
                      double oy, double, double, const std::shared_ptr<Quad>& quad) {
  if (id < 0 || id >= _numQuads) return;
  const auto& q = quad ? quad : _imageQuad;
  std::int32_t before = 0;
  for (const auto& run : _renderItems) {
    // Walks the runs, summing their counts: runs of 3 and 5 sprites put id 4 in the second run, at
    // offset 1 times its stride.
    if (before + run->numQuads > id) {
      // The tile number must come from the sheet this run is drawn with, which after setImage may
      // differ from the batch's current one.
      const auto& sheet = run->tilesheet ? run->tilesheet : _tilesheet;
      const std::size_t at = std::size_t(id - before) * std::size_t(run->numElementsPerQuad);
      write(*run, at, place(*q, x, y, r, sx, sy, ox, oy), sheet->addTileRectID(q));
      return;
    }
    before += run->numQuads;
  }
}

void SpriteBatch::releaseRunsAfter(std::size_t keep) {
  while (_renderItems.size() > keep) {
    auto run = std::move(_renderItems.back());
    _renderItems.pop_back();
    // getRenderItem hands pooled runs out as they are, and add appends at the end of renderList,
    // so each run is cleared before it is pooled.
    run->clear();
    RenderItemPool.push_back(std::move(run));
  }
  // The last kept run stays current, so a following add keeps appending to it while its colour
  // class and sheet still fit.
  _currentRenderItem = _renderItems.empty() ? nullptr : _renderItems.back();
}

void SpriteBatch::clear() {
  _numQuads = 0;
  releaseRunsAfter(0);
}

void SpriteBatch::setBufferSize(std::int32_t size) {
  size = std::max(0, size);
  if (_numQuads > size) {
    std::int32_t before = 0;
    // With runs of 3 and 5 and a size of 4, the first run is kept whole, the second is cut to 1
    // sprite, and every later run is pooled.
    for (std::size_t i = 0; i < _renderItems.size(); ++i) {
      RenderItem& run = *_renderItems[i];
      if (before + run.numQuads > size) {
        const std::int32_t kept = size - before;
        run.renderList.resize(std::size_t(kept) * std::size_t(run.numElementsPerQuad));
        run.numQuads = kept;
        releaseRunsAfter(i + 1);
        break;
      }
      before += run.numQuads;
    }
    _numQuads = size;
  }
  _size = size;
}

void SpriteBatch::setImage(std::shared_ptr<Image> image) {
  _image = std::move(image);
  // The current run keeps the old sheet, so the next add sees the mismatch and opens a new run.
  _tilesheet = TilesheetCache::get(_image);
}

std::shared_ptr<TilesheetExt> SpriteBatch::getTilesheet() {
  if (!_tilesheet) _tilesheet = TilesheetCache::get(_image);
  return _tilesheet;
}

std::int32_t SpriteBatch::numQuads() const {
  std::int32_t sum = 0;
  for (const auto& run : _renderItems) sum += run->numQuads;
  return sum;
}

void SpriteBatch::draw(double, double, double, double, double, double, double, const std::shared_ptr<Quad>&) {
  if (!Gale::graphics || !Gale::graphics->gr) return;
  auto& layer = *Gale::graphics->gr;
  for (const auto& run : _renderItems) {
    int flags = kit::display::Tilesheet::TILE_TRANS_2x2;
    if (run->isColored) flags |= kit::display::Tilesheet::TILE_RGB;
    if (run->isAlpha) flags |= kit::display::Tilesheet::TILE_ALPHA;
    // Runs without a sheet are skipped; the flags tell the sheet the element layout that write
    // used.
    if (run->tilesheet) run->tilesheet->drawTiles(layer, run->renderList, false, flags);
  }
}

}  // namespace gale2d::utils
