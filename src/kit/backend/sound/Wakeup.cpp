// Sleeping and waking on a futex, the one primitive that needs no lock to wake.
#include "kit/backend/sound/Wakeup.hpp"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>

namespace kit::backend {

namespace {

void futex(std::atomic<std::uint32_t>& word, int op, std::uint32_t value) {
  ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), op, value, nullptr, nullptr, 0);
}

}  // namespace

void Wakeup::wait(std::uint32_t seen) {
  sleepers_.fetch_add(1, std::memory_order_seq_cst);
  // The kernel sleeps only if the count still is `seen`, so a wake between the caller's look and here
  // is not lost.
  if (count_.load(std::memory_order_seq_cst) == seen) futex(count_, FUTEX_WAIT_PRIVATE, seen);
  sleepers_.fetch_sub(1, std::memory_order_seq_cst);
}

void Wakeup::wake() {
  count_.fetch_add(1, std::memory_order_seq_cst);
  if (sleepers_.load(std::memory_order_seq_cst) > 0) futex(count_, FUTEX_WAKE_PRIVATE, INT_MAX);
}

}  // namespace kit::backend
