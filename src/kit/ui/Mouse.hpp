// The system mouse pointer: shown or hidden over the window.
#pragma once

namespace kit::ui {

class Mouse {
 public:
  Mouse() = delete;

  static void show();
  static void hide();
};

}  // namespace kit::ui
