// A multiplicative congruential generator; note the modulus is 2^31 - 2, not the usual prime 2^31 - 1.
#include "gale2d/utils/RandomGenerator.hpp"

#include <cmath>
#include <utility>

#include "gale2d/Gale.hpp"
#include "kit/Random.hpp"

namespace gale2d::utils {

RandomGenerator::RandomGenerator(std::optional<std::int32_t> seed)
    : _seed(seed ? *seed : std::int32_t(std::floor(kit::Random::next() * MODULUS + 0.5))) {}

double RandomGenerator::random(std::optional<double> min, std::optional<double> max) {
  double low = 0;
  double high = 1;
  if (min && max) {
    low = *min;
    high = *max;
  } else if (min || max) {
    high = min ? *min : *max;
  }
  if (low > high) std::swap(low, high);
  // Both factors fit in 31 and 15 bits, so the product and its remainder are exact in a double; the
  // remainder keeps the product's sign, so a negative seed given at construction stays negative.
  _seed = std::int32_t(std::trunc(std::fmod(double(_seed) * MULTIPLIER, MODULUS)));
  return low + std::abs(high - low) * (double(_seed) / MODULUS);
}

double RandomGenerator::randomNormal(double, double) { return -1; }

void RandomGenerator::setSeed(std::int32_t seed) {
  if (seed >= 1 && seed <= 2147483646) {
    _seed = seed;
    return;
  }
  Gale::newError(SEED_RANGE_MESSAGE);
}

}  // namespace gale2d::utils
