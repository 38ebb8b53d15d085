// A bare 60 Hz sleep loop that logs each wake-up, to show how late this machine wakes an idle sleeper.
// Usage: pace_floor [seconds, default 20]; one line per frame on stdout, the monotonic clock in microseconds.
#include <time.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

static std::int64_t nowNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

int main(int argc, char** argv) {
  const std::int64_t period = std::int64_t(1e9 / 60);
  const std::int64_t end = nowNs() + std::int64_t((argc > 1 ? std::atof(argv[1]) : 20) * 1e9);
  std::setvbuf(stdout, nullptr, _IOLBF, 64);  // Each line out at once, like the game's frame log.
  for (std::int64_t next = nowNs();;) {
    next += period;
    std::int64_t now = nowNs();
    if (now - next > period) {
      next = now;  // Late by more than a frame: start counting again from now.
    } else if (now < next) {
      const timespec deadline{time_t(next / 1'000'000'000), long(next % 1'000'000'000)};
      while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
      }
      now = nowNs();
    }
    if (now >= end) return 0;
    std::printf("%lld\n", static_cast<long long>(now / 1000));
  }
}
