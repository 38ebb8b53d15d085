// The platform's entry: package strings, the window and stage, the clock, trace output and the frame loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <source_location>
#include <sstream>
#include <string>
#include <string_view>

namespace kit::backend {
class Backend;
}
namespace kit::display {
class BitmapData;
class Sprite;
class Stage;
}  // namespace kit::display

namespace kit {

// Window flags of `Lib::create`.
namespace WindowFlags {
inline constexpr int FULLSCREEN = 1;
inline constexpr int BORDERLESS = 2;
inline constexpr int RESIZABLE = 4;
inline constexpr int HARDWARE = 8;
inline constexpr int VSYNC = 16;
inline constexpr int HW_AA = 32;
inline constexpr int HW_AA_HIRES = 64;
inline constexpr int ALLOW_SHADERS = 128;
inline constexpr int REQUIRE_SHADERS = 256;
inline constexpr int DEPTH_BUFFER = 512;
inline constexpr int STENCIL_BUFFER = 1024;
}  // namespace WindowFlags

class Lib {
 public:
  static void setPackage(const std::string& company, const std::string& file, const std::string& package,
                         const std::string& version);

  // Opens the window and stage, runs `ready` once, then (on a back end that drives the loop) runs frames
  // until the window closes and lets go of the back end and the sound engine. No frame or input event is
  // delivered before `ready` returns.
  static void create(const std::function<void()>& ready, int width, int height, double frameRate,
                     std::uint32_t color, int flags, const std::string& title, const std::string& = {},
                     const std::string& = {});

  // The root clip; its stage is the stage. None before `create`.
  static std::shared_ptr<display::Sprite> current();
  static display::Stage* stage();
  static std::int32_t getTimer();

  // One stdout line "File.cpp:LINE: message".
  static void trace(std::string_view message, std::source_location where = std::source_location::current());
  template <typename T>
  static void trace(const T& value, std::source_location where = std::source_location::current()) {
    std::ostringstream text;
    text << value;
    trace(std::string_view(text.str()), where);
  }
  // Where trace lines go; the default writes them to stdout.
  static void setTraceSink(std::function<void(const std::string&)> sink);

  // Queues `work` from any thread; it runs on the event thread between frames, after input.
  static void runOnEventThread(std::function<void()> work);

  // The back end the kit runs on, installed by the program before `create` (the kit picks none itself);
  // `backend` throws std::logic_error when none is installed.
  static void useBackend(std::unique_ptr<backend::Backend> backend);
  static backend::Backend& backend();
  static std::string executablePath();

  // One frame: input, queued work, ENTER_FRAME, composite, present.
  static void step();
  // Ends the frame loop after the current frame (the window was closed).
  static void requestClose();
  static bool closed();
  // The last composited frame.
  static const display::BitmapData& screen();
  // Drops the stage, root clip and queued work, so that a new `create` starts from nothing.
  static void shutdown();
};

}  // namespace kit
