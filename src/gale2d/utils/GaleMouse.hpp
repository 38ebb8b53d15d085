// The mouse module: pointer position, held buttons, the system pointer's visibility and image cursors.
#pragma once

#include <memory>
#include <string>

namespace gale2d::utils {

class Cursor;
class Object;

class GaleMouse {
 public:
  struct Position {
    double x;
    double y;
  };

  virtual ~GaleMouse() = default;

  virtual double getX() const;
  virtual double getY() const;
  virtual Position getPosition() const;
  // The pointer belongs to the player: requests to move or grab it are accepted and ignored.
  virtual void setX(double) {}
  virtual void setY(double) {}
  virtual void setPosition(double, double) {}
  virtual void setGrabbed(bool) {}
  virtual bool isGrabbed() const { return false; }
  // "l", "r", "m", "wu" or "wd"; any other name is never down.
  virtual bool isDown(const std::string& button) const;
  virtual void setVisible(bool visible);
  virtual bool isVisible() const { return _visible; }
  // Installs an image cursor that the handler paints at the pointer every frame; none removes it.
  virtual void setCursor(std::shared_ptr<Cursor> cursor);
  virtual std::shared_ptr<Cursor> getCursor() const;
  virtual std::shared_ptr<Cursor> getSystemCursor(const std::string&) const { return nullptr; }
  // Makes a cursor without installing it.
  virtual std::shared_ptr<Cursor> newCursor(const std::string& path, double hotx = 0, double hoty = 0) const;
  virtual std::shared_ptr<Cursor> newCursor(const std::shared_ptr<Object>& source, double hotx = 0,
                                            double hoty = 0) const;

  // Only what setVisible last said: the system pointer is shown from the start while this reads false.
  bool _visible = false;
};

}  // namespace gale2d::utils
