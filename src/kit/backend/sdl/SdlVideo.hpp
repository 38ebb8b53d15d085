// SDL's video system, started only on a display that shows something, and the end of the process when that
// display goes away.
#pragma once

namespace kit::backend {

// Owns SDL's video, events and timer from `start` to `stop`, and while they draw through X11, Xlib's
// handler of a lost connection.
class SdlVideo {
 public:
  SdlVideo() = default;
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
  ~SdlVideo() { stop(); }

  // Throws "Could not start the video system: ..." with the reason where SDL cannot start, or could only
  // start on a driver that shows nothing without having been asked for it.
  void start();
  // Quits the subsystems `start` started; Xlib's own handler is put back only after the display is closed.
  void stop();

 private:
  void watchForLostDisplay();
  void stopWatching();

  // Xlib's handler of a lost display connection; the display is opaque here.
  using XIoErrorHandler = int (*)(void*);
  using XSetIoErrorHandler = XIoErrorHandler (*)(XIoErrorHandler);

  bool started_ = false;
  void* xlib_ = nullptr;
  XSetIoErrorHandler setHandler_ = nullptr;
  XIoErrorHandler previous_ = nullptr;
};

}  // namespace kit::backend
