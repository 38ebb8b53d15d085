// Takes every client slot of the X server until it refuses one, and holds them until its input closes.
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

int main() {
  std::vector<Display*> held;
  // A server takes at most a few hundred clients; the bound only stops a server that never refuses.
  while (held.size() < 4096) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) break;
    held.push_back(display);
  }
  std::printf("%zu\n", held.size());
  std::fflush(stdout);
  if (held.empty()) return 1;
  char byte;
  while (read(STDIN_FILENO, &byte, 1) > 0) {
  }
  for (Display* display : held) XCloseDisplay(display);
  return 0;
}
