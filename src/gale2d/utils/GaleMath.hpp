// The math module: random numbers from a generator of its own, a convexity test and object factories.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "gale2d/utils/BezierCurve.hpp"
#include "gale2d/utils/RandomGenerator.hpp"

namespace gale2d::utils {

class GaleMath {
 public:
  GaleMath();
  virtual ~GaleMath() = default;

  virtual double random(std::optional<double> min = std::nullopt, std::optional<double> max = std::nullopt);
  virtual double randomNormal(double stddev = 1, double mean = 0);
  // Noise is not offered.
  virtual double noise(double, double, double, double) { return 0; }
  // Out-of-range seeds are reported and leave the generator as it was.
  virtual void setRandomSeed(std::int32_t seed);
  virtual std::int32_t getRandomSeed() const;
  // True when every non-zero turn goes the same way; fewer than 3 points or all on a line is not convex.
  virtual bool isConvex(const PointList& polygon) const;
  // Triangulation is not offered: always none.
  virtual std::shared_ptr<PointList> triangulate(const PointList&) const { return nullptr; }
  virtual std::shared_ptr<RandomGenerator> newRandomGenerator(
      std::optional<std::int32_t> seed = std::nullopt);
  virtual std::shared_ptr<BezierCurve> newBezierCurve(std::shared_ptr<PointList> vertices);

  std::shared_ptr<RandomGenerator> rng;
};

}  // namespace gale2d::utils
