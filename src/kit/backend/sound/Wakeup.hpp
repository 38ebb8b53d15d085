// A count that sleeping threads wait on and any thread, the audio thread included, can bump to wake them.
#pragma once

#include <atomic>
#include <cstdint>

namespace kit::backend {

// Waking costs one system call, and only when someone sleeps; nothing is lost between a look at the count
// and the sleep, since a sleeper sleeps only while the count is the one it looked at. No timer: a sleeper
// sleeps until it is woken.
class Wakeup {
 public:
  std::uint32_t count() const { return count_.load(std::memory_order_acquire); }
  // Sleeps while the count is still `seen`.
  void wait(std::uint32_t seen);
  void wake();

 private:
  std::atomic<std::uint32_t> count_{0};
  std::atomic<std::uint32_t> sleepers_{0};
};

}  // namespace kit::backend
