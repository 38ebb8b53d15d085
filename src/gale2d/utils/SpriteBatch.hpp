// Many sprites cut from one image, kept as tile data and drawn with one tile call per run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gale2d/Color.hpp"
#include "gale2d/utils/Drawable.hpp"
#include "gale2d/utils/Image.hpp"
#include "gale2d/utils/Quad.hpp"
#include "gale2d/utils/RenderItem.hpp"
#include "gale2d/utils/TilesheetExt.hpp"

namespace gale2d::utils {

// The tiles go into the graphics module's vector layer, not the canvas: they show above everything
// painted into the canvas until that layer is next cleared (the next frame's drawing, or the next shape
// or image painted in the same frame).
class SpriteBatch : public Drawable {
 public:
  struct IntColor {
    std::int32_t r, g, b, a;
  };

  SpriteBatch(std::shared_ptr<Image> image, std::int32_t size = 1000, std::string usage = "dynamic");
  std::string type() const override { return "gale2d.utils.SpriteBatch"; }

  // Every sprite already has its place, so the arguments are ignored.
  void draw(double x = 0, double y = 0, double r = 0, double sx = 1, double sy = 1, double ox = 0,
            double oy = 0, const std::shared_ptr<Quad>& quad = nullptr) override;
  // The colour of sprites added or set from now on, components 0..255 (not clamped).
  virtual void setColor(double r, double g, double b, double a = 255);
  virtual IntColor getColor() const;
  virtual void clear();
  virtual bool isColored() const;
  virtual bool isAlpha() const;
  // Drops the sprite without a word when the batch is full. kx and ky have no effect; without a quad the
  // whole image is used.
  virtual void add(double x, double y, double r = 0, double sx = 1, double sy = 1, double ox = 0,
                   double oy = 0, double kx = 0, double ky = 0, const std::shared_ptr<Quad>& quad = nullptr);
  // Replaces sprite `id` (from 0, in adding order); its run keeps its colour class.
  virtual void set(std::int32_t id, double x, double y, double r = 0, double sx = 1, double sy = 1,
                   double ox = 0, double oy = 0, double kx = 0, double ky = 0,
                   const std::shared_ptr<Quad>& quad = nullptr);
  // Keeps the first `size` sprites when the batch holds more; a negative size counts as 0.
  virtual void setBufferSize(std::int32_t size);
  virtual std::int32_t getBufferSize() const { return _size; }
  // Later sprites come from this image; the runs made so far keep theirs.
  virtual void setImage(std::shared_ptr<Image> image);
  virtual std::shared_ptr<Image> getImage() const { return _image; }
  virtual std::int32_t getCount() const { return _numQuads; }
  virtual std::shared_ptr<TilesheetExt> getTilesheet();
  virtual std::int32_t numQuads() const;
  virtual void bind() {}
  virtual void unbind() {}

  // A run from the shared pool, or a new one when the pool is empty.
  static std::shared_ptr<RenderItem> getRenderItem();
  // Runs no batch holds, shared by every batch and used as a stack.
  inline static std::vector<std::shared_ptr<RenderItem>> RenderItemPool;
  static void reset() { RenderItemPool.clear(); }

  std::shared_ptr<Image> _image;
  std::int32_t _size;
  std::string _usageHint;
  Color _color{1, 1, 1, 1};
  std::shared_ptr<TilesheetExt> _tilesheet;
  std::shared_ptr<Quad> _imageQuad;
  std::vector<std::shared_ptr<RenderItem>> _renderItems;
  std::shared_ptr<RenderItem> _currentRenderItem;
  std::int32_t _numQuads = 0;

 private:
  struct Placement {
    double x, y, a, b, c, d;
  };
  static Placement place(const Quad& quad, double x, double y, double r, double sx, double sy, double ox,
                         double oy);
  void write(RenderItem& run, std::size_t at, const Placement& p, std::int32_t tile) const;
  // Takes the runs after the first `keep` off the end, last first, into the pool.
  void releaseRunsAfter(std::size_t keep);
};

}  // namespace gale2d::utils
