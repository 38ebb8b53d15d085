// The korvel executable.
#include "ApplicationMain.hpp"

int main() {
  ApplicationMain::main();
  return 0;
}
