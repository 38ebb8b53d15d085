// Asks a top-level window, found by its exact title, to close, as a window manager's close button does.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>

namespace {

// Depth-first search: the window's own name is checked before its children, the first match ends
// the search, and 0 means none.
Window findByTitle(Display* display, Window from, const char* title) {
  char* name = nullptr;
  if (XFetchName(display, from, &name) && name) {
    const bool match = std::strcmp(name, title) == 0;
    XFree(name);
    if (match) return from;
  }
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  // A window whose children cannot be listed ends that branch with 0.
  if (!XQueryTree(display, from, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) found = findByTitle(display, children[i], title);
  if (children) XFree(children);
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  // Exit 2 for wrong use, 1 when no display or no matching window is found.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <window title>\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  const Window window = findByTitle(display, DefaultRootWindow(display), argv[1]);
  if (!window) return 1;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  // The standard close request: a WM_PROTOCOLS client message whose first 32-bit word names
  // WM_DELETE_WINDOW.
  event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  // Flushed so the event leaves before the connection closes.
  XFlush(display);
  XCloseDisplay(display);
  return 0;
}
