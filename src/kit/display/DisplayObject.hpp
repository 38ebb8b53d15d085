// Display-list nodes: every object may hold children, painted after (above) its own content.
#pragma once

#include <memory>
#include <vector>

#include "kit/display/CairoHandles.hpp"
#include "kit/events/EventDispatcher.hpp"

namespace kit::display {

class Stage;

class DisplayObject : public events::EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
 public:
  DisplayObject() = default;
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;
  ~DisplayObject() override = default;

  double x = 0;
  double y = 0;
  double rotation = 0;  // degrees
  double scaleX = 1;
  double scaleY = 1;
  bool visible = true;

  // The stage this object is on, or none.
  virtual Stage* stage() const { return stage_; }
  DisplayObject* parent() const { return parent_; }

  // Adds `child` on top of the others. When this object is on the stage, the child (and everything
  // under it) hears ADDED_TO_STAGE before it joins the list, so whatever its listener adds lies below it.
  void addChild(const std::shared_ptr<DisplayObject>& child);
  void removeChild(const std::shared_ptr<DisplayObject>& child);
  const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }
  int numChildren() const { return int(children_.size()); }

  // Paints own content then children, in local space. The object's own x, y, rotation and scale
  // belong to its parent's painting, not to this call.
  void render(cairo_t* cr) const;

 protected:
  virtual void renderContent(cairo_t*) const {}

 private:
  void attachToStage(Stage* stage);

  Stage* stage_ = nullptr;
  DisplayObject* parent_ = nullptr;
  std::vector<std::shared_ptr<DisplayObject>> children_;
};

}  // namespace kit::display
