// A list that hands objects from one thread to another without a lock or an allocation.
#pragma once

#include <atomic>

namespace kit::backend {

// Any thread pushes a chain of objects linked through their member `Link`; one thread takes everything at
// once. Taking all at once (never one by one) is what keeps it free of the ABA problem. The chain comes
// out newest first.
template <typename T, T* T::*Link>
class HandOff {
 public:
  // Pushes the chain from `first` to `last` (already linked through Link, last's Link free).
  void push(T* first, T* last) {
    T* head = head_.load(std::memory_order_relaxed);
    do {
      last->*Link = head;
    } while (!head_.compare_exchange_weak(head, first, std::memory_order_release, std::memory_order_relaxed));
  }
  void push(T* one) { push(one, one); }
  T* takeAll() { return head_.exchange(nullptr, std::memory_order_acquire); }
  bool empty() const { return head_.load(std::memory_order_relaxed) == nullptr; }

 private:
  std::atomic<T*> head_{nullptr};
};

}  // namespace kit::backend
