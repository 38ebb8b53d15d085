// The resampler's weights: made once a rate and shared by every reader at that rate.
#include <gtest/gtest.h>

#include "kit/backend/sound/Resampler.hpp"

namespace {

using kit::backend::Resampler;

// At 768 kHz the weights are 100 KB: a playback's reader, opened at every repeat, made them anew each time.
TEST(Resampler, ResamplersAtOneRateShareTheirWeights) {
  Resampler first(768000), second(768000, 5000), other(22050);
  EXPECT_EQ(first.kernel(), second.kernel());
  EXPECT_NE(first.kernel(), other.kernel());
}

}  // namespace
