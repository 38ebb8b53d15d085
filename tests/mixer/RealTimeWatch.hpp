// Counts what a thread must not do while it mixes: allocate, free, or take a mutex.
#pragma once

#include <cstddef>

namespace testkit {

// Marks the calling thread as mixing for its lifetime; what it allocates, frees or locks meanwhile is
// counted.
class MixingStep {
 public:
  MixingStep();
  ~MixingStep();
  MixingStep(const MixingStep&) = delete;
  MixingStep& operator=(const MixingStep&) = delete;

  // Counts since the program started, over every mixing step.
  static std::size_t allocations();
  static std::size_t locks();
};

}  // namespace testkit
