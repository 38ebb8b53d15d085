// SIGTERM and SIGINT: ending the program at once during its start, deferred to the frame loop after it.
#include "kit/backend/sdl/EndingSignals.hpp"

#include <SDL.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace kit::backend {

namespace {

// Set by handlers on whichever thread the signal lands, and never cleared: the program is ending.
std::atomic<int> deferred{0};
static_assert(std::atomic<int>::is_always_lock_free);

void install(void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  for (const int signal : kEndingSignals)
    if (takesSignal(signal)) sigaction(signal, &action, nullptr);
}

// Only calls that are safe in a signal handler: no output is flushed.
[[noreturn]] void endAtOnce(int signal) {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  _exit(128 + signal);
}

}  // namespace

bool takesSignal(int signal) {
  if (signal == SIGTERM) return true;
  struct sigaction now {};
  return sigaction(signal, nullptr, &now) == 0 && now.sa_handler != SIG_IGN;
}

void endOnSignals() {
  // SDL's own handlers would turn the signals into a quit event, which nobody reads before the frame loop
  // runs or once it is over. The hint counts at each start of SDL's events, the sound's included.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  install(SIG_DFL, 0);
  if (const int signal = deferredSignal(); signal != 0) endBy(signal);
}

void deferSignals() {
  // Restarted, so that the game's own reads and waits do not fail for a signal it answers in its own time.
  install(deferSignal, SA_RESTART);
}

int deferredSignal() { return deferred.load(); }

void deferSignal(int signal) {
  const int savedErrno = errno;
  int none = 0;
  if (!deferred.compare_exchange_strong(none, signal)) endAtOnce(signal);
  errno = savedErrno;
}

void endBy(int signal) {
  std::fflush(nullptr);
  endAtOnce(signal);
}

}  // namespace kit::backend
