// The platform's one uniform random source; tests seed it to replay a run.
#pragma once

#include <cstdint>

namespace kit {

class Random {
 public:
  // A double from 0 up to, not including, 1.
  static double next();
  static void seed(std::uint64_t seed);
};

}  // namespace kit
