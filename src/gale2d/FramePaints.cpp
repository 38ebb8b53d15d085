// Keeping a frame's canvas paints, and painting them only when the canvas does not already hold them.
#include "gale2d/FramePaints.hpp"

#include <utility>

namespace gale2d {

FramePaints::~FramePaints() { release(); }

const FramePaints::Paint* FramePaints::counterpart(Paint::Kind kind) const {
  const std::size_t at = frame_.size();
  if (!same_ || at >= last_.size() || last_[at].kind != kind) return nullptr;
  return &last_[at];
}

void FramePaints::clear(const Canvas& canvas, std::uint32_t argb) {
  Paint p;
  p.kind = Paint::Kind::CLEAR;
  p.argb = 0xFF000000u | argb;
  const Paint* before = counterpart(p.kind);
  if (!(before && before->argb == p.argb)) same_ = false;
  add(canvas, std::move(p));
}

void FramePaints::shape(const Canvas& canvas, const kit::display::Graphics& layer) {
  Paint p;
  p.kind = Paint::Kind::SHAPE;
  const Paint* before = counterpart(p.kind);
  if (before && before->shape->graphics->paintsLike(layer)) {
    p.shape = before->shape;
  } else {
    same_ = false;
    auto copy = std::make_shared<kit::display::Sprite>();
    *copy->graphics = layer;
    p.sheets = copy->graphics->pictures();
    p.shape = std::move(copy);
  }
  add(canvas, std::move(p));
}

void FramePaints::picture(const Canvas& canvas, const std::shared_ptr<kit::display::BitmapData>& source,
                          const kit::geom::Matrix& matrix, const kit::geom::ColorTransform& tint,
                          std::optional<kit::display::BlendMode> blend,
                          std::optional<kit::geom::Rectangle> clip) {
  Paint p;
  p.kind = Paint::Kind::PICTURE;
  p.source = source;
  p.sourceVersion = source->version();
  p.matrix = matrix;
  p.tint = tint;
  p.blend = blend;
  p.clip = clip;
  const Paint* before = counterpart(p.kind);
  if (!(before && before->source == p.source && before->sourceVersion == p.sourceVersion &&
        before->matrix == p.matrix && before->tint == p.tint && before->blend == p.blend &&
        before->clip == p.clip))
    same_ = false;
  add(canvas, std::move(p));
}

void FramePaints::text(const Canvas& canvas, const kit::text::TextField& field,
                       const kit::geom::Matrix& matrix) {
  Paint p;
  p.kind = Paint::Kind::TEXT;
  p.matrix = matrix;
  const Paint* before = counterpart(p.kind);
  if (before && before->matrix == matrix && before->text->paintsLike(field)) {
    p.text = before->text;
  } else {
    same_ = false;
    auto copy = std::make_shared<kit::text::TextField>();
    copy->copyTextFrom(field);
    p.text = std::move(copy);
  }
  add(canvas, std::move(p));
}

void FramePaints::add(const Canvas& canvas, Paint paint) {
  if (canvas != canvas_) {
    // A new canvas (the window changed size): what waits goes into the old one, and nothing of the last
    // frame is on the new one.
    settle();
    canvas_ = canvas;
    last_.clear();
    same_ = false;
  }
  // A picture with a Writer open keeps nothing waiting: the paint is painted now, after those before it,
  // so that it lands before the writes called after it.
  bool pending = canvas_->setPending(this);
  if (paint.source) pending = paint.source->setPending(this) && pending;
  for (const auto& sheet : paint.sheets) pending = sheet->setPending(this) && pending;
  frame_.push_back(std::move(paint));
  ++waiting_;
  if (!pending) settle();
}

void FramePaints::paint(const Paint& p) const {
  switch (p.kind) {
    case Paint::Kind::CLEAR:
      canvas_->fillRect(canvas_->rect(), p.argb);
      break;
    case Paint::Kind::SHAPE:
      canvas_->draw(static_cast<const kit::display::DisplayObject&>(*p.shape));
      break;
    case Paint::Kind::PICTURE:
      canvas_->draw(*p.source, &p.matrix, &p.tint, p.blend, p.clip ? &*p.clip : nullptr, false);
      break;
    case Paint::Kind::TEXT:
      canvas_->draw(*p.text, &p.matrix);
      break;
  }
}

void FramePaints::release() {
  if (canvas_) canvas_->dropPending(this);
  for (std::size_t i = frame_.size() - waiting_; i < frame_.size(); ++i) {
    if (frame_[i].source) frame_[i].source->dropPending(this);
    for (const auto& sheet : frame_[i].sheets) sheet->dropPending(this);
  }
}

void FramePaints::paintWaiting() {
  release();
  const std::size_t from = frame_.size() - waiting_;
  waiting_ = 0;
  for (std::size_t i = from; i < frame_.size(); ++i) paint(frame_[i]);
}

void FramePaints::settle() {
  if (waiting_ == 0) return;
  paintWaiting();
  paintedEarly_ = true;
}

void FramePaints::endFrame() {
  // The frame opens by covering the whole canvas, and all that follows is the last frame's again: what
  // the canvas holds from then is exactly what painting would make, unless something else changed it.
  const bool repeat = !paintedEarly_ && same_ && !frame_.empty() && frame_.size() == last_.size() &&
                      frame_.front().kind == Paint::Kind::CLEAR && canvas_->version() == lastVersion_;
  if (repeat) {
    release();
    waiting_ = 0;
  } else {
    paintWaiting();
  }
  // Painted in parts, with anything done to the canvas in between, the frame is no model for the next.
  if (paintedEarly_) {
    last_.clear();
  } else {
    last_ = std::move(frame_);
  }
  lastVersion_ = canvas_ ? canvas_->version() : 0;
  frame_.clear();
  paintedEarly_ = false;
  same_ = true;
}

}  // namespace gale2d
