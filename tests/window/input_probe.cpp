// A window with the framework running, text input on and every input callback writing what it receives
// to stdout, for driving with a real X server and xdotool. "p" reports the pointer; "f" toggles full
// screen and reports the new size.
#include <cstdio>
#include <string>

#include "gale2d/Gale.hpp"
#include "gale2d/Handler.hpp"
#include "gale2d/utils/GaleKeyboard.hpp"
#include "gale2d/utils/GaleMouse.hpp"
#include "gale2d/utils/GaleWindow.hpp"
#include "kit/Lib.hpp"
#include "kit/backend/sdl/SdlPlatform.hpp"

using gale2d::Gale;

namespace {

// Each line is flushed at once so a driver reading the pipe sees it without waiting for the
// buffer.
void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// %g prints whole numbers without decimals, so 800 reads as 800.
std::string num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

std::string flag(bool b) { return b ? "true" : "false"; }

// All callbacks are set before Gale::init and text input is turned on after it; "ready" is printed
// only once all of this is in place.
void ready() {
  Gale::keypressed = [](const std::string& key, bool repeat) {
    say("keypressed [" + key + "] " + flag(repeat));
    if (key == "p") say("pointer " + num(Gale::mouse->getX()) + " " + num(Gale::mouse->getY()));
    if (key == "f") {
      // Toggles from the state read now, then reports the state and the window and canvas sizes
      // read back after the change.
      const bool on = !Gale::window->getFullscreen().fullscreen;
      Gale::window->setFullscreen(on);
      const auto size = Gale::window->getDimensions();
      say("fullscreen " + flag(Gale::window->getFullscreen().fullscreen) + " " + num(size.width) + " " +
          num(size.height) + " canvas " + num(Gale::handler->canvas->width()) + " " +
          num(Gale::handler->canvas->height()));
    }
  };
  Gale::keyreleased = [](const std::string& key) { say("keyreleased [" + key + "]"); };
  Gale::mousepressed = [](double x, double y, const std::string& b) {
    say("mousepressed " + num(x) + " " + num(y) + " " + b);
  };
  Gale::mousereleased = [](double x, double y, const std::string& b) {
    say("mousereleased " + num(x) + " " + num(y) + " " + b);
  };
  // Reports the new window size together with the canvas size at that moment.
  Gale::resize = [](int w, int h) {
    say("resize " + num(w) + " " + num(h) + " canvas " + num(Gale::handler->canvas->width()) + " " +
        num(Gale::handler->canvas->height()));
  };
  Gale::textinput = [](const std::string& text) { say("text [" + text + "]"); };
  Gale::focus = [](bool f) { say("focus " + flag(f)); };
  Gale::quit = [] { say("quit"); };
  Gale::draw = [] {};
  Gale::init();
  Gale::keyboard->setTextInput();
  say("ready");
}

}  // namespace

int main() {
  // The SDL back end is chosen before the window is made.
  kit::backend::useSdl();
  kit::Lib::create(ready, 800, 480, 60.0, 0, kit::WindowFlags::RESIZABLE, "Korvel input probe");
  // Printed only after create returns.
  say("ended");
  return 0;
}
