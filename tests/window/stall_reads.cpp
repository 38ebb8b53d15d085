// Loaded into the game for a window test (LD_PRELOAD): once the file KORVEL_STALL_READS_WHEN names exists,
// every positioned read made off the main thread waits 20 seconds before it reads, as a read from a
// stalled network or user-space file system does. The main thread's reads (loading) are left alone.
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

namespace {

using Pread = ssize_t (*)(int, void*, size_t, off_t);

void stallWhenAsked() {
  static const char* const trigger = std::getenv("KORVEL_STALL_READS_WHEN");
  struct stat seen {};
  if (!trigger || gettid() == getpid() || stat(trigger, &seen) != 0) return;
  timespec wait{20, 0};
  while (nanosleep(&wait, &wait) != 0) {
  }
}

}  // namespace

extern "C" ssize_t pread(int file, void* into, size_t count, off_t at) {
  static const auto real = reinterpret_cast<Pread>(dlsym(RTLD_NEXT, "pread"));
  stallWhenAsked();
  return real(file, into, count, at);
}

extern "C" ssize_t pread64(int file, void* into, size_t count, off_t at) {
  static const auto real = reinterpret_cast<Pread>(dlsym(RTLD_NEXT, "pread64"));
  stallWhenAsked();
  return real(file, into, count, at);
}
