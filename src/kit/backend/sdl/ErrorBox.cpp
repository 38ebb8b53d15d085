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

#include "kit/backend/sdl/EndingSignals.hpp"

namespace kit::backend {

namespace {

// SDL shows an X11 box from a child process of its own and waits for it through every signal; a SIGKILL
// left that child behind, box and all. So the box runs in a process of ours that leads a process group,
// which SDL's child joins: on a signal the program kills the group, and the group kills itself when the
// program dies.

// The box's process group while it is up, else 0. Handlers read it on whichever thread the signal lands.
std::atomic<pid_t> boxGroup{0};
static_assert(std::atomic<pid_t>::is_always_lock_free);

void endBox(int signal) {
  const int savedErrno = errno;
  deferSignal(signal);
  const pid_t group = boxGroup.load();
  if (group > 0) kill(-group, SIGKILL);
  errno = savedErrno;
}

// In the box's group: all of it goes at once, SDL's child included.
void endGroup(int) {
  const int savedErrno = errno;
  kill(0, SIGKILL);
  errno = savedErrno;
}

[[noreturn]] void runBox(pid_t program, const char* text) {
  setpgid(0, 0);
  struct sigaction end {};
  end.sa_handler = endGroup;
  sigemptyset(&end.sa_mask);
  sigset_t handled;
  sigemptyset(&handled);
  // What the program's launcher ignored, the box's process inherited ignored, and leaves so.
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    if (!takesSignal(signal)) continue;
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

}  // namespace

bool showErrorBox(const std::string& text) {
  // A launcher that ignores SIGCHLD has the system reap every child at once, and the wait below would then
  // fail with the box's status lost. Its default ignores the signal too, but leaves the child to be waited
  // for; the box's process inherits it, for SDL's own wait on the box.
  struct sigaction waitable {};
  waitable.sa_handler = SIG_DFL;
  sigemptyset(&waitable.sa_mask);
  sigaction(SIGCHLD, &waitable, nullptr);

  struct sigaction end {};
  end.sa_handler = endBox;
  sigemptyset(&end.sa_mask);
  std::array<struct sigaction, kEndingSignals.size()> previous{};
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
    sigaction(kEndingSignals[i], takesSignal(kEndingSignals[i]) ? &end : nullptr, &previous[i]);

  // A signal that came before asked for no box. The box's process starts with the signals held back until
  // its own handlers are in place; here they are held back until its group is known, and one taken on
  // another thread meanwhile is looked for after.
  pid_t box = -1;
  if (deferredSignal() == 0) {
    sigset_t ending, before;
    sigemptyset(&ending);
    for (const int signal : kEndingSignals) sigaddset(&ending, signal);
    pthread_sigmask(SIG_BLOCK, &ending, &before);
    const pid_t program = getpid();
    box = fork();
    if (box == 0) runBox(program, text.c_str());
    if (box > 0) {
      // Whichever of the two gets there first makes the group.
      setpgid(box, box);
      boxGroup.store(box);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }
  bool shown = false;
  if (box > 0) {
    if (deferredSignal() != 0) kill(-box, SIGKILL);
    // Waited for without being reaped, so that the group's number cannot pass to another process while
    // whatever the box's process left in it is killed.
    siginfo_t ended{};
    while (waitid(P_PID, id_t(box), &ended, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    kill(-box, SIGKILL);
    boxGroup.store(0);
    int status = 0;
    pid_t reaped = -1;
    while ((reaped = waitpid(box, &status, 0)) < 0 && errno == EINTR) {
    }
    shown = reaped == box && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) sigaction(kEndingSignals[i], &previous[i], nullptr);
  if (const int signal = deferredSignal(); signal != 0) endBy(signal);
  // No process to spare for it: the box is shown from here, as SDL shows it.
  if (box < 0) shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text.c_str(), nullptr) == 0;
  return shown;
}

}  // namespace kit::backend
