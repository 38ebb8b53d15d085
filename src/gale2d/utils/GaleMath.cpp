// The math module's operations.
#include "gale2d/utils/GaleMath.hpp"

#include "gale2d/Gale.hpp"

namespace gale2d::utils {

// The generator is made with no seed argument.
GaleMath::GaleMath() : rng(newRandomGenerator()) {}

double GaleMath::random(std::optional<double> min, std::optional<double> max) {
  return rng->random(min, max);
}

double GaleMath::randomNormal(double stddev, double mean) { return rng->randomNormal(stddev, mean); }

// Seeds from 1 to 2147483646 are accepted. Any other value leaves the seed unset and passes the
// range message to Gale::newError.
void GaleMath::setRandomSeed(std::int32_t seed) {
  if (seed >= 1 && seed <= 2147483646) {
    rng->_seed = seed;
    return;
  }
  Gale::newError(RandomGenerator::SEED_RANGE_MESSAGE);
}

std::int32_t GaleMath::getRandomSeed() const { return rng->_seed; }

// The z value is the cross product of each pair of consecutive edges; bit 1 marks a right turn and
// bit 2 a left turn. Both bits mean the turns change direction, so the polygon is not convex. For
// the square (0,0), (1,0), (1,1), (0,1) every z is 1, so only bit 2 is set and the result is true.
// An empty list, or one whose points are all in a line, leaves flags at 0 and gives false.
bool GaleMath::isConvex(const PointList& polygon) const {
  const std::size_t n = polygon.size();
  int flags = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Point& a = *polygon[i];
    const Point& b = *polygon[(i + 1) % n];
    const Point& c = *polygon[(i + 2) % n];
    const double z = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    if (z < 0) {
      flags |= 1;
    } else if (z > 0) {
      flags |= 2;
    }
    if (flags == 3) return false;
  }
  return flags != 0;
}

std::shared_ptr<RandomGenerator> GaleMath::newRandomGenerator(std::optional<std::int32_t> seed) {
  return std::make_shared<RandomGenerator>(seed);
}

// The vertex list is moved into the curve, so the curve shares the list with any other holders of
// the pointer.
std::shared_ptr<BezierCurve> GaleMath::newBezierCurve(std::shared_ptr<PointList> vertices) {
  return std::make_shared<BezierCurve>(std::move(vertices));
}

}  // namespace gale2d::utils
