// The player's input from SDL (mouse, keyboard, touch and pads) turned into kit events on the stage.
#pragma once

#include <SDL.h>

#include <memory>
#include <utility>
#include <vector>

#include "kit/backend/sdl/NumberPool.hpp"

namespace kit::display {
class Stage;
}  // namespace kit::display

namespace kit::backend {

class SdlInput {
 public:
  SdlInput() = default;
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;
  ~SdlInput() { stop(); }

  // Pads are a bonus: without them the game is still played with the mouse. Pads already plugged in
  // arrive as "added" events like those plugged in later.
  void startPads();
  // Closes every pad and SDL's pads with them.
  void stop();

  // Dispatches on `stage` what `event` means to the game, if anything, and keeps the stage's pointer
  // position current.
  void event(const SDL_Event& event, display::Stage& stage);

 private:
  struct JoystickCloser {
    void operator()(SDL_Joystick* j) const { SDL_JoystickClose(j); }
  };
  // An open pad and the last value SDL reported for each of its axes.
  struct Pad {
    SDL_JoystickID instance;
    std::unique_ptr<SDL_Joystick, JoystickCloser> joystick;
    std::vector<double> axes;
  };

  void fingerEvent(const SDL_TouchFingerEvent& f, display::Stage& stage);
  void padAdded(int deviceIndex);
  void padRemoved(SDL_JoystickID instance);
  void padAxis(const SDL_JoyAxisEvent& a, display::Stage& stage);
  void padEvent(display::Stage& stage, const char* type, SDL_JoystickID instance, int id);

  bool padsStarted_ = false;
  std::vector<Pad> pads_;
  NumberPool<SDL_JoystickID> padNumbers_;
  NumberPool<std::pair<SDL_TouchID, SDL_FingerID>> fingers_;
};

}  // namespace kit::backend
