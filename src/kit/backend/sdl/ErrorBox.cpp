// The error box, shown by a fresh start of the program in a process group of its own that the program takes
// down with it.
#include "kit/backend/sdl/ErrorBox.hpp"

#include <SDL.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kit/backend/sdl/EndingSignals.hpp"

namespace kit::backend {

namespace {

// The box is not shown from the program itself, nor from a copy of it made by fork: at an error in the frame
// loop the program has threads (the sound's among them), and a forked copy of a process with threads may
// only make calls safe in a signal handler, which SDL and Xlib are not; the copy also held every descriptor
// the program had open, and gave them to whatever SDL ran from it (zenity first). So the program starts
// itself again by exec, from its own executable, with this argument, its pid and the text, every
// descriptor from 3 up closed: a process with one thread and none of the program's files.
//
// SDL shows an X11 box from a child process of its own and waits for it through every signal; a SIGKILL
// left that child behind, box and all. So the box's process leads a process group, which SDL's child
// joins: on a signal the program kills the group, and the group kills itself when the program dies.
constexpr char kBoxArgument[] = "--korvel-error-box";
// The most bytes of the text the box shows: an error's text is a line or two, and an argument may hold
// 128 KiB.
constexpr std::size_t kMaxBoxText = 4096;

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
  // Started from /proc/self/exe, the process would be named "exe" where processes are listed by name.
  prctl(PR_SET_NAME, program_invocation_short_name);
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
  // The box is all this process is for: none of the program's own start or end runs here.
  _exit(shown == 0 ? 0 : 1);
}

// Run before main, as glibc runs every function of .init_array, with main's arguments: in whatever
// program shows the box, so that its box's process can never run the program itself instead.
void serveBox(int argc, char** argv, char**) {
  if (argc != 4 || std::strcmp(argv[1], kBoxArgument) != 0) return;
  char* end = nullptr;
  const long program = std::strtol(argv[2], &end, 10);
  if (end == argv[2] || *end != '\0' || program <= 0) _exit(1);
  runBox(pid_t(program), argv[3]);
}
[[gnu::section(".init_array"), gnu::used]] void (*const serveBoxFirst)(int, char**, char**) = serveBox;

// `text` cut to kMaxBoxText bytes, between two UTF-8 characters.
std::string boxText(const std::string& text) {
  if (text.size() <= kMaxBoxText) return text;
  std::size_t cut = kMaxBoxText;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut);
}

// Starts the box's process, leading a group of its own, with TERM, INT and HUP blocked until its handlers
// are in place; its pid, or -1 when it could not start.
pid_t startBox(const std::string& text) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  if (posix_spawn_file_actions_init(&actions) != 0) return -1;
  if (posix_spawnattr_init(&attributes) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return -1;
  }
  sigset_t blocked;
  sigemptyset(&blocked);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&blocked, signal);
  std::string program = std::to_string(getpid());
  std::string shown = boxText(text);
  std::string argument = kBoxArgument;
  std::string name = program_invocation_name;
  char* const arguments[] = {name.data(), argument.data(), program.data(), shown.data(), nullptr};
  pid_t box = -1;
  const bool ready =
      posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0 &&
      posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK) == 0 &&
      posix_spawnattr_setpgroup(&attributes, 0) == 0 &&
      posix_spawnattr_setsigmask(&attributes, &blocked) == 0;
  if (!ready || posix_spawn(&box, "/proc/self/exe", &actions, &attributes, arguments, environ) != 0) box = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return box;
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

  // A signal that came before asked for no box. Here the signals are held back until the box's group is
  // known, and one taken on another thread meanwhile is looked for after.
  pid_t box = -1;
  if (deferredSignal() == 0) {
    sigset_t ending, before;
    sigemptyset(&ending);
    for (const int signal : kEndingSignals) sigaddset(&ending, signal);
    pthread_sigmask(SIG_BLOCK, &ending, &before);
    box = startBox(text);
    // The group was made before the box's process ran the program: it is there now.
    if (box > 0) boxGroup.store(box);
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
  // Where no process could start for it, there is no box: the error goes to stderr.
  return shown;
}

}  // namespace kit::backend
