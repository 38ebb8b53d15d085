// The system module's platform query.
#include "gale2d/utils/GaleSystem.hpp"

#include "kit/sensors/Accelerometer.hpp"

namespace gale2d::utils {

bool GaleSystem::isAccelerometerSupported() const { return kit::sensors::Accelerometer::isSupported(); }

}  // namespace gale2d::utils
