// Ending the process.
#include "kit/system/System.hpp"

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace kit::system {

void System::exit(int code) {
  // The process ends from inside a frame, with the window, the mixer and the framework's objects
  // still alive; running static destructors in that state could tear them down in the wrong order
  // and turn a clean exit into a crash. Only pending output is worth keeping.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace kit::system
