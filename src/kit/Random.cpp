// A 64-bit Mersenne Twister, seeded from the system unless a test seeds it.
#include "kit/Random.hpp"

#include <random>

namespace kit {

namespace {
std::mt19937_64& engine() {
  static std::mt19937_64 e{std::random_device{}()};
  return e;
}
}  // namespace

double Random::next() {
  // 53 random bits scaled into [0, 1): never 1, unlike some library distributions.
  return double(engine()() >> 11) * 0x1.0p-53;
}

void Random::seed(std::uint64_t s) { engine().seed(s); }

}  // namespace kit
