// Stereo frames from any rate to the mixing rate, in pieces, keeping every frame and its exact time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kit::backend {

// Output frame n is the input at time n / 44100 s exactly, however the input arrives: its position is kept
// as a whole fraction, so no piece boundary drops or repeats a frame and no error adds up over a long
// sound. Each frame is a Lanczos-windowed sinc of its neighbours, widened when the rate comes down so that
// what the mixing rate cannot hold is filtered rather than folded back. At 44100 Hz it copies.
class Resampler {
 public:
  explicit Resampler(std::uint32_t rate);

  // Appends interleaved stereo frames of the input.
  void put(const float* frames, std::size_t count);
  // The input is over: what follows it is silence.
  void finish() { finished_ = true; }
  // Up to `frames` output frames into `out`, as many as the input given so far decides.
  std::size_t get(std::int16_t* out, std::size_t frames);

 private:
  float frameAt(std::int64_t frame, int channel) const;
  // The same rate in and out.
  std::size_t copy(std::int16_t* out, std::size_t frames);
  void release();

  const std::uint32_t rate_;
  // The kernel's scale: 1 when the rate goes up, the ratio of the rates when it comes down.
  const double scale_;
  // Input frames on each side of an output frame that weigh in it.
  const int reach_;
  // The weights of the 2 * reach_ input frames around an output frame, for each step of its place
  // between two of them.
  std::vector<float> weights_;
  std::vector<float> input_;    // interleaved stereo, from input frame `first_` on
  std::int64_t first_ = 0;      // the input frame input_ starts at
  std::int64_t received_ = 0;   // input frames put so far
  std::uint64_t produced_ = 0;  // output frames given so far
  bool finished_ = false;
};

}  // namespace kit::backend
