// Display-list structure, stage membership and painting.
#include "kit/display/DisplayObject.hpp"

#include <cairo.h>

#include <algorithm>
#include <numbers>

#include "kit/display/Stage.hpp"

namespace kit::display {

void DisplayObject::addChild(const std::shared_ptr<DisplayObject>& child) {
  if (!child || child.get() == this) return;
  // A child with a parent is first taken out of that parent's list, which also clears its stage.
  if (child->parent_) child->parent_->removeChild(child);
  child->parent_ = this;
  if (Stage* s = stage()) child->attachToStage(s);
  // The ADDED_TO_STAGE listener may have moved the child to another parent; it joins this list
  // only if it still belongs here.
  if (child->parent_ == this) children_.push_back(child);
}

void DisplayObject::removeChild(const std::shared_ptr<DisplayObject>& child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  (*it)->parent_ = nullptr;
  (*it)->attachToStage(nullptr);
  children_.erase(it);
}

void DisplayObject::attachToStage(Stage* stage) {
  // Returning on an unchanged stage keeps a subtree from hearing ADDED_TO_STAGE twice.
  if (stage_ == stage) return;
  stage_ = stage;
  if (stage) {
    events::Event added(events::Event::ADDED_TO_STAGE);
    dispatchEvent(added);
  }
  // Listeners may add or remove children during dispatch, so the walk runs over a copy.
  const auto kids = children_;
  for (const auto& c : kids) c->attachToStage(stage);
}

void DisplayObject::render(cairo_t* cr) const {
  renderContent(cr);
  for (const auto& c : children_) {
    if (!c->visible) continue;
    const bool plain = c->x == 0 && c->y == 0 && c->rotation == 0 && c->scaleX == 1 && c->scaleY == 1;
    // An identity transform skips the save, transform and restore.
    if (plain) {
      c->render(cr);
      continue;
    }
    cairo_save(cr);
    cairo_translate(cr, c->x, c->y);
    cairo_rotate(cr, c->rotation * std::numbers::pi / 180.0);
    cairo_scale(cr, c->scaleX, c->scaleY);
    c->render(cr);
    cairo_restore(cr);
  }
}

}  // namespace kit::display
