// The error box, shown from a process group of its own that the program takes down with it.
#include "kit/backend/sdl/ErrorBox.hpp"

#include <SDL.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>

namespace kit::backend {

namespace {

// SDL shows an X11 box from a child process of its own and waits for it through every signal, while its
// handlers turn SIGTERM and SIGINT into a quit event that nobody reads with the box up; a SIGKILL left
// that child behind, box and all. So the box runs in a process of ours that leads a process group, which
// SDL's child joins: on a signal the program kills the group, and the group kills itself when the
// program dies.

constexpr std::array<int, 2> kEndingSignals{SIGTERM, SIGINT};

// The box's process group while it is up, else 0; the signal that asked the program to end, else 0.
// Handlers use them on whichever thread the signal lands.
std::atomic<pid_t> boxGroup{0};
std::atomic<int> endingSignal{0};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

void endBox(int signal) {
  endingSignal.store(signal);
  const pid_t group = boxGroup.load();
  if (group > 0) kill(-group, SIGKILL);
}

// In the box's group: all of it goes at once, SDL's child included.
void endGroup(int) { kill(0, SIGKILL); }

[[noreturn]] void runBox(pid_t program, const char* text) {
  setpgid(0, 0);
  struct sigaction end {};
  end.sa_handler = endGroup;
  sigemptyset(&end.sa_mask);
  sigset_t handled;
  sigemptyset(&handled);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    sigaction(signal, &end, nullptr);
    sigaddset(&handled, signal);
  }
  sigprocmask(SIG_UNBLOCK, &handled, nullptr);
  // The program's end, a SIGKILL included, reaches the box as SIGTERM; it may have come already.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != program) endGroup(0);
  const int shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text, nullptr);
  // Nothing of the program's copy is torn down or flushed here: it is the program's own to do.
  _exit(shown == 0 ? 0 : 1);
}

// Ends the program by `signal` as if it had never been caught, so that its sender sees it worked.
[[noreturn]] void endBy(int signal) {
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

bool showErrorBox(const std::string& text) {
  endingSignal.store(0);
  struct sigaction end {};
  end.sa_handler = endBox;
  sigemptyset(&end.sa_mask);
  std::array<struct sigaction, kEndingSignals.size()> previous{};
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) sigaction(kEndingSignals[i], &end, &previous[i]);

  const pid_t program = getpid();
  const pid_t box = fork();
  if (box == 0) runBox(program, text.c_str());
  bool shown = false;
  if (box > 0) {
    // Whichever of the two gets there first makes the group, so a signal finds it from now on.
    setpgid(box, box);
    boxGroup.store(box);
    if (endingSignal.load() != 0) kill(-box, SIGKILL);
    // Waited for without being reaped, so that the group's number cannot pass to another process while
    // whatever the box's process left in it is killed.
    siginfo_t ended{};
    while (waitid(P_PID, id_t(box), &ended, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    kill(-box, SIGKILL);
    boxGroup.store(0);
    int status = 0;
    while (waitpid(box, &status, 0) < 0 && errno == EINTR) {
    }
    shown = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) sigaction(kEndingSignals[i], &previous[i], nullptr);
  if (const int signal = endingSignal.load(); signal != 0) endBy(signal);
  // No process to spare for it: the box is shown from here, as SDL shows it.
  if (box < 0) shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text.c_str(), nullptr) == 0;
  return shown;
}

}  // namespace kit::backend
