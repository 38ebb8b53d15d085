// The window module: the window's size, full screen on and off, and fixed answers for the rest.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gale2d::utils {

class Image;
class Object;

class GaleWindow {
 public:
  // The framework's window defaults; nothing changes them, not even full screen.
  struct Flags {
    bool fullscreen = false;
    bool vsync = true;
    std::int32_t fsaa = 0;
    bool resizable = false;
    bool borderless = false;
    bool centered = true;
  };
  struct Dimensions {
    std::int32_t width;
    std::int32_t height;
  };
  struct Fullscreen {
    bool fullscreen;
    std::string fstype;
  };
  using ModeCallback =
      std::function<void(std::int32_t width, std::int32_t height, std::shared_ptr<Flags> flags)>;

  GaleWindow();
  virtual ~GaleWindow() = default;

  virtual std::int32_t getWidth() const;
  virtual std::int32_t getHeight() const;
  virtual Dimensions getDimensions() const;
  // The desktop's size is not known here.
  virtual Dimensions getDesktopDimensions(std::int32_t display = 1) const;
  virtual bool isCreated() const { return true; }
  // Switches the window and gives the handler a fresh canvas of the new size; always true.
  virtual bool setFullscreen(bool fullscreen);
  virtual Fullscreen getFullscreen() const;
  // The window keeps the title it was opened with.
  virtual void setTitle(const std::string&) {}
  virtual std::string getTitle() const { return "unknown"; }
  // The window's mode is fixed once it is open.
  virtual bool setMode(std::int32_t, std::int32_t, const std::any& = {}) { return false; }
  // Calls `callback` once with the stage size and the flags record itself.
  virtual void getMode(const ModeCallback& callback) const;
  virtual bool setIcon(const std::shared_ptr<Object>&) { return false; }
  virtual std::shared_ptr<std::vector<Dimensions>> getFullscreenModes() const { return nullptr; }
  virtual bool isVisible() const;
  virtual bool hasFocus() const;
  virtual std::shared_ptr<Image> getIcon() const { return nullptr; }
  virtual bool hasMouseFocus() const { return true; }

  std::shared_ptr<Flags> _flags;
};

}  // namespace gale2d::utils
