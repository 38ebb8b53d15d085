// A seeded pseudo-random generator with a state of its own.
#pragma once

#include <cstdint>
#include <optional>

#include "gale2d/utils/Object.hpp"

namespace gale2d::utils {

class RandomGenerator : public Object {
 public:
  // A given seed is taken as it is, unchecked; without one the state is drawn from the platform's source.
  explicit RandomGenerator(std::optional<std::int32_t> seed = std::nullopt);
  std::string type() const override { return "gale2d.utils.RandomGenerator"; }

  // No bounds: [0, 1). One bound n: [0, n). Two: between them, in either order.
  virtual double random(std::optional<double> min = std::nullopt, std::optional<double> max = std::nullopt);
  // No normal distribution is offered; always -1 and the state stays.
  virtual double randomNormal(double stddev = 1, double mean = 0);
  // Only 1 to 2147483646 are accepted; anything else is reported and changes nothing.
  virtual void setSeed(std::int32_t seed);
  virtual std::int32_t getSeed() const { return _seed; }

  static constexpr double MODULUS = 2147483646.0;
  static constexpr double MULTIPLIER = 16807.0;
  static constexpr const char* SEED_RANGE_MESSAGE =
      "The seed number must be within the range of [1, 2147483646].";

  std::int32_t _seed;
};

}  // namespace gale2d::utils
