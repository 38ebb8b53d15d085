// Loaded into the game for a window test (LD_PRELOAD): once the file KORVEL_FAIL_WHEN names exists, the
// frame loop's next look for events throws, as a fault in the middle of play would.
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <stdexcept>

union SDL_Event;

extern "C" int SDL_PollEvent(SDL_Event* event) {
  static const auto real = reinterpret_cast<int (*)(SDL_Event*)>(dlsym(RTLD_NEXT, "SDL_PollEvent"));
  static const char* const trigger = std::getenv("KORVEL_FAIL_WHEN");
  static bool thrown = false;
  struct stat seen {};
  if (!thrown && trigger && stat(trigger, &seen) == 0) {
    thrown = true;
    throw std::runtime_error("A fault planted in the frame loop");
  }
  return real(event);
}
