// The korvel executable: the kit on SDL, then the program.
#include "ApplicationMain.hpp"
#include "kit/backend/sdl/SdlPlatform.hpp"

int main() {
  kit::backend::useSdl();
  ApplicationMain::main();
  return 0;
}
