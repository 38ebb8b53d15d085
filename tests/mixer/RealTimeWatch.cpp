// Replaces the global allocation functions and pthread_mutex_lock for this test program, so that a
// mixing step that allocates, frees or locks is seen, whatever library does it on its behalf.
#include "mixer/RealTimeWatch.hpp"

#include <dlfcn.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Set only by MixingStep on the thread that created it, so work done by any other thread, such as
// the test's main thread or an audio callback running outside a step, is never counted.
thread_local bool mixing = false;
// Counts allocations and frees together, because release adds to it as well; nothing ever resets
// it, so a test reads it before and after a step and compares.
std::atomic<std::size_t> allocated{0};
std::atomic<std::size_t> locked{0};

void* allocate(std::size_t size) {
  if (mixing) allocated.fetch_add(1, std::memory_order_relaxed);
  // A zero-byte request is turned into a one-byte malloc so that new never returns null on success
  // and each call gets a distinct pointer.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void* allocateOrNull(std::size_t size) noexcept {
  if (mixing) allocated.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}

// Counts the request before trying it, so an aligned allocation that fails is still counted.
void* allocateAligned(std::size_t size, std::align_val_t align) {
  if (mixing) allocated.fetch_add(1, std::memory_order_relaxed);
  // Rounds the size up to a whole number of alignments; for example, size 10 at alignment 64
  // becomes (10 + 63) / 64 * 64 = 64, and size 0 also becomes 64 through the max with 1.
  const auto alignment = std::size_t(align);
  // aligned_alloc wants a size that is a multiple of the alignment.
  if (void* p = std::aligned_alloc(alignment,
                                   (std::max<std::size_t>(size, 1) + alignment - 1) / alignment * alignment))
    return p;
  throw std::bad_alloc();
}

void release(void* p) {
  // Deleting null does nothing, so it is not counted as a free.
  if (p && mixing) allocated.fetch_add(1, std::memory_order_relaxed);
  std::free(p);
}

}  // namespace

// Every form, so that whatever one form allocates another frees with the same malloc and free.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
void* operator new(std::size_t size, std::align_val_t align) { return allocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return allocateAligned(size, align); }
// Counting happens inside allocateAligned, so a failure that returns null here has already been
// counted.
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  try {
    return allocateAligned(size, align);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
// Forwards to the scalar nothrow aligned form so that arrays and single objects share one path.
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t& tag) noexcept {
  return operator new(size, align, tag);
}
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { release(p); }

extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex) {
  using Lock = int (*)(pthread_mutex_t*);
  // RTLD_NEXT finds the next pthread_mutex_lock in symbol lookup order, skipping this one, so the
  // real lock still runs; the static local makes the lookup happen only on the first call.
  static const auto next = reinterpret_cast<Lock>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
  // Counted before locking, so a lock taken inside a step is counted even if it never has to wait.
  if (mixing) locked.fetch_add(1, std::memory_order_relaxed);
  return next(mutex);
}

namespace testkit {

// Only the flag is set here; the counters keep their totals across steps.
MixingStep::MixingStep() { mixing = true; }
MixingStep::~MixingStep() { mixing = false; }
// A sequentially consistent load, read by the test thread after the step has ended.
std::size_t MixingStep::allocations() { return allocated.load(); }
std::size_t MixingStep::locks() { return locked.load(); }

}  // namespace testkit
