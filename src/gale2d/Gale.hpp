// The framework's root: the game's callback slots, one module per area, the handler and shared helpers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <source_location>
#include <sstream>
#include <string>

namespace kit::display {
class Stage;
}

namespace gale2d {

class Handler;

namespace utils {
class GaleAudio;
class GaleEvent;
class GaleFilesystem;
class GaleFont;
class GaleGraphics;
class GaleImage;
class GaleJoystick;
class GaleKeyboard;
class GaleMath;
class GaleMouse;
class GalePhysics;
class GaleSound;
class GaleSystem;
class GaleThread;
class GaleTimer;
class GaleTouch;
class GaleWindow;
class Joystick;
class Touch;
}  // namespace utils

class Gale {
 public:
  Gale() = delete;

  using Action = std::function<void()>;
  using Joystick = std::shared_ptr<utils::Joystick>;
  using Touch = std::shared_ptr<utils::Touch>;

  // Callback slots: empty until the game fills them; every call site skips an empty one.
  inline static Action load;
  inline static std::function<void(double dt)> update;
  inline static Action run;
  inline static Action draw;
  inline static std::function<void(const std::string& key, bool isrepeat)> keypressed;
  inline static std::function<void(const std::string& key)> keyreleased;
  inline static std::function<void(double x, double y, const std::string& button)> mousepressed;
  inline static std::function<void(double x, double y, const std::string& button)> mousereleased;
  inline static std::function<void(Joystick, std::int32_t button)> joystickpressed;
  inline static std::function<void(Joystick, std::int32_t button)> joystickreleased;
  inline static Action gamepadpressed;
  inline static Action gamepadreleased;
  inline static Action gamepadaxis;
  inline static Action joystickadded;
  inline static Action joystickremoved;
  inline static std::function<void(Joystick, std::int32_t axis, std::int32_t value, std::int32_t device)>
      joystickaxis;
  inline static Action joystickhat;
  inline static std::function<void(double x, double y, Touch)> touchpressed;
  inline static std::function<void(double x, double y, Touch)> touchreleased;
  inline static std::function<void(double x, double y, double z)> accelerometerupdate;
  inline static Action androidkeypressed;
  inline static std::function<void(std::int32_t width, std::int32_t height)> resize;
  inline static std::function<void(bool hasFocus)> focus;
  inline static std::function<void(const std::string& text)> textinput;
  inline static Action threaderror;
  inline static Action visible;
  inline static Action mousefocus;
  inline static std::function<void(const std::string& message)> errhand;
  inline static Action quit;

  // Modules, created by the handler in this order and kept for the life of the program.
  inline static std::shared_ptr<utils::GaleAudio> audio;
  inline static std::shared_ptr<utils::GaleEvent> event;
  inline static std::shared_ptr<utils::GaleFilesystem> filesystem;
  inline static std::shared_ptr<utils::GaleFont> font;
  inline static std::shared_ptr<utils::GaleGraphics> graphics;
  inline static std::shared_ptr<utils::GaleImage> image;
  inline static std::shared_ptr<utils::GaleJoystick> joystick;
  inline static std::shared_ptr<utils::GaleKeyboard> keyboard;
  inline static std::shared_ptr<utils::GaleMath> math;
  inline static std::shared_ptr<utils::GaleMouse> mouse;
  inline static std::shared_ptr<utils::GalePhysics> physics;
  inline static std::shared_ptr<utils::GaleSound> sound;
  inline static std::shared_ptr<utils::GaleSystem> system;
  inline static std::shared_ptr<utils::GaleThread> thread;
  inline static std::shared_ptr<utils::GaleTimer> timer;
  inline static std::shared_ptr<utils::GaleTouch> touch;
  inline static std::shared_ptr<utils::GaleWindow> window;

  inline static const std::string _version = "0.9.0";
  inline static const std::string _tarnversion = "0.1.0";
  inline static std::shared_ptr<Handler> handler;
  inline static bool _inited = false;

  // Builds the handler and its modules while the start-up sprite joins the stage, then runs `load` once.
  static void init();
  // The stage the handler is on; none before `init`.
  static kit::display::Stage* get_stage();

  static double clamp(double x, double min, double max);

  template <typename T>
  static void print(const T& value, std::source_location where = std::source_location::current()) {
    std::ostringstream text;
    text << value;
    printLine(text.str(), where);
  }
  static void print(bool value, std::source_location where = std::source_location::current()) {
    printLine(value ? "true" : "false", where);
  }

  // Reports a framework error to `errhand` and the trace output; never throws, the caller goes on.
  static void newError(const std::string& message, std::source_location where = std::source_location::current());

 private:
  static void printLine(const std::string& text, std::source_location where);
};

}  // namespace gale2d
