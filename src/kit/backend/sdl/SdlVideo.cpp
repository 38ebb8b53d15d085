// Starting SDL's video where it shows something, and ending the process at once when its X display is lost.
#include "kit/backend/sdl/SdlVideo.hpp"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "kit/system/System.hpp"
#include "kit/utils/ShownName.hpp"

namespace kit::backend {

namespace {

constexpr Uint32 kVideo = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;

// SDL falls back on these when no display can be reached; they show nothing, so a game on them would
// play on where nobody sees it. They serve only when a driver is named (SDL_VIDEODRIVER), as tests do.
bool showsNothing(const char* driver) {
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// Why SDL fell back on a driver that shows nothing. A display that is named but would not take the
// connection (a server that is full, or refuses this user) is not the same as none at all, and SDL keeps
// no word of it once it has moved on: asked for X11 alone, it says.
std::string whyNoDisplay() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) return "no display to show the window on";
  // The name comes from the environment, so it is shown as every outside name is, controls escaped.
  std::string why = "could not connect to the display " + utils::shownName(display);
  if (SDL_VideoInit("x11") == 0)
    SDL_VideoQuit();
  else
    why += std::string(" (") + SDL_GetError() + ")";
  return why;
}

// When the X server goes away, Xlib calls this and then exit(); exit()'s teardown would wait forever for
// replies on the dead connection. Nothing is left to save but pending output, so the process ends here.
int displayLost(void*) {
  std::fputs("Error: Lost the connection to the display\n", stderr);
  system::System::exit(1);
}

}  // namespace

void SdlVideo::start() {
  if (SDL_InitSubSystem(kVideo) != 0)
    throw std::runtime_error(std::string("Could not start the video system: ") + SDL_GetError());
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (!(asked && *asked) && showsNothing(SDL_GetCurrentVideoDriver())) {
    SDL_QuitSubSystem(kVideo);
    throw std::runtime_error("Could not start the video system: " + whyNoDisplay());
  }
  started_ = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "x11") == 0) watchForLostDisplay();
}

void SdlVideo::stop() {
  if (started_) SDL_QuitSubSystem(kVideo);
  started_ = false;
  stopWatching();
}

// SDL loads Xlib itself, so the handler is set through the library it loaded rather than by linking Xlib.
void SdlVideo::watchForLostDisplay() {
  xlib_ = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!xlib_) return;
  setHandler_ = reinterpret_cast<XSetIoErrorHandler>(dlsym(xlib_, "XSetIOErrorHandler"));
  if (setHandler_) previous_ = setHandler_(&displayLost);
}

// Only once the display is closed: until then a lost connection must still end the process.
void SdlVideo::stopWatching() {
  if (setHandler_) setHandler_(previous_);
  if (xlib_) dlclose(xlib_);
  xlib_ = nullptr;
  setHandler_ = nullptr;
  previous_ = nullptr;
}

}  // namespace kit::backend
