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

 private:
  // Everything the framework keeps between calls, in one record that `reset` replaces whole, so that a
  // slot or module added here cannot be missed by it. The public names below refer into it.
  struct State {
    // Callback slots: empty until the game fills them; every call site skips an empty one.
    Action load;
    std::function<void(double dt)> update;
    Action run;
    Action draw;
    std::function<void(const std::string& key, bool isrepeat)> keypressed;
    std::function<void(const std::string& key)> keyreleased;
    std::function<void(double x, double y, const std::string& button)> mousepressed;
    std::function<void(double x, double y, const std::string& button)> mousereleased;
    std::function<void(Joystick, std::int32_t button)> joystickpressed;
    std::function<void(Joystick, std::int32_t button)> joystickreleased;
    Action gamepadpressed;
    Action gamepadreleased;
    Action gamepadaxis;
    Action joystickadded;
    Action joystickremoved;
    std::function<void(Joystick, std::int32_t axis, std::int32_t value, std::int32_t device)> joystickaxis;
    Action joystickhat;
    std::function<void(double x, double y, Touch)> touchpressed;
    std::function<void(double x, double y, Touch)> touchreleased;
    std::function<void(double x, double y, double z)> accelerometerupdate;
    Action androidkeypressed;
    std::function<void(std::int32_t width, std::int32_t height)> resize;
    std::function<void(bool hasFocus)> focus;
    std::function<void(const std::string& text)> textinput;
    Action threaderror;
    Action visible;
    Action mousefocus;
    std::function<void(const std::string& message)> errhand;
    Action quit;

    // Modules, created by the handler in this order and kept for the life of the program.
    std::shared_ptr<utils::GaleAudio> audio;
    std::shared_ptr<utils::GaleEvent> event;
    std::shared_ptr<utils::GaleFilesystem> filesystem;
    std::shared_ptr<utils::GaleFont> font;
    std::shared_ptr<utils::GaleGraphics> graphics;
    std::shared_ptr<utils::GaleImage> image;
    std::shared_ptr<utils::GaleJoystick> joystick;
    std::shared_ptr<utils::GaleKeyboard> keyboard;
    std::shared_ptr<utils::GaleMath> math;
    std::shared_ptr<utils::GaleMouse> mouse;
    std::shared_ptr<utils::GalePhysics> physics;
    std::shared_ptr<utils::GaleSound> sound;
    std::shared_ptr<utils::GaleSystem> system;
    std::shared_ptr<utils::GaleThread> thread;
    std::shared_ptr<utils::GaleTimer> timer;
    std::shared_ptr<utils::GaleTouch> touch;
    std::shared_ptr<utils::GaleWindow> window;

    std::shared_ptr<Handler> handler;
    bool _inited = false;
  };
  static State state_;  // defined below the class, where State's defaults are complete

 public:
  // The callback slots, modules, handler and start-up flag, by the names the game and framework use.
  inline static auto& load = state_.load;
  inline static auto& update = state_.update;
  inline static auto& run = state_.run;
  inline static auto& draw = state_.draw;
  inline static auto& keypressed = state_.keypressed;
  inline static auto& keyreleased = state_.keyreleased;
  inline static auto& mousepressed = state_.mousepressed;
  inline static auto& mousereleased = state_.mousereleased;
  inline static auto& joystickpressed = state_.joystickpressed;
  inline static auto& joystickreleased = state_.joystickreleased;
  inline static auto& gamepadpressed = state_.gamepadpressed;
  inline static auto& gamepadreleased = state_.gamepadreleased;
  inline static auto& gamepadaxis = state_.gamepadaxis;
  inline static auto& joystickadded = state_.joystickadded;
  inline static auto& joystickremoved = state_.joystickremoved;
  inline static auto& joystickaxis = state_.joystickaxis;
  inline static auto& joystickhat = state_.joystickhat;
  inline static auto& touchpressed = state_.touchpressed;
  inline static auto& touchreleased = state_.touchreleased;
  inline static auto& accelerometerupdate = state_.accelerometerupdate;
  inline static auto& androidkeypressed = state_.androidkeypressed;
  inline static auto& resize = state_.resize;
  inline static auto& focus = state_.focus;
  inline static auto& textinput = state_.textinput;
  inline static auto& threaderror = state_.threaderror;
  inline static auto& visible = state_.visible;
  inline static auto& mousefocus = state_.mousefocus;
  inline static auto& errhand = state_.errhand;
  inline static auto& quit = state_.quit;

  inline static auto& audio = state_.audio;
  inline static auto& event = state_.event;
  inline static auto& filesystem = state_.filesystem;
  inline static auto& font = state_.font;
  inline static auto& graphics = state_.graphics;
  inline static auto& image = state_.image;
  inline static auto& joystick = state_.joystick;
  inline static auto& keyboard = state_.keyboard;
  inline static auto& math = state_.math;
  inline static auto& mouse = state_.mouse;
  inline static auto& physics = state_.physics;
  inline static auto& sound = state_.sound;
  inline static auto& system = state_.system;
  inline static auto& thread = state_.thread;
  inline static auto& timer = state_.timer;
  inline static auto& touch = state_.touch;
  inline static auto& window = state_.window;

  inline static auto& handler = state_.handler;
  inline static auto& _inited = state_._inited;

  inline static const std::string _version = "0.9.0";
  inline static const std::string _tarnversion = "0.1.0";

  // Forgets every callback, module and the handler, and empties the caches of the framework's classes,
  // so that the next `init` starts as if none had run. For tests: the program itself never resets.
  static void reset();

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
  static void newError(const std::string& message,
                       std::source_location where = std::source_location::current());

 private:
  static void printLine(const std::string& text, std::source_location where);
};

inline Gale::State Gale::state_;

}  // namespace gale2d
