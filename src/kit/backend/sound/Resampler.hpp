// Stereo frames from any rate to the mixing rate, in pieces, keeping every frame and its exact time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kit::backend {

// Output frame n is the input at time n / 44100 s exactly, however the input arrives: its position is kept
// as a whole fraction, so no piece boundary drops or repeats a frame and no error adds up over a long
// sound. Each frame is a Lanczos-windowed sinc of its neighbours, widened when the rate comes down so that
// what the mixing rate cannot hold is filtered rather than folded back. At 44100 Hz it copies.
//
// It may start at any output frame: given the input from `firstInput()` on, which holds every frame the
// window of that output frame reaches, it gives exactly what a resampler started at frame 0 gives there.
// It holds only the input its window still needs and the piece last put.
class Resampler {
 public:
  // The weights of a rate's window, the same for every resampler at that rate: made once and shared.
  struct Kernel;

  explicit Resampler(std::uint32_t rate, std::uint64_t first = 0);
  ~Resampler();
  Resampler(const Resampler&) = delete;
  Resampler& operator=(const Resampler&) = delete;

  // The input frame the input must start at.
  std::uint64_t firstInput() const { return std::uint64_t(first_); }
  // Room for `frames` interleaved stereo frames of input after what was put, to fill and then `commit`.
  float* space(std::size_t frames);
  void commit(std::size_t frames);
  // Appends interleaved stereo frames of the input.
  void put(const float* frames, std::size_t count);
  // The input is over: what follows it is silence.
  void finish() { finished_ = true; }
  // Up to `frames` output frames into `out`, as many as the input given so far decides.
  std::size_t get(std::int16_t* out, std::size_t frames);

  // The kernel in use, the same object for every resampler at the same rate while any holds it.
  const Kernel* kernel() const { return kernel_.get(); }

 private:
  float frameAt(std::int64_t frame, int channel) const;
  // The same rate in and out.
  std::size_t copy(std::int16_t* out, std::size_t frames);

  const std::uint32_t rate_;
  const std::shared_ptr<const Kernel> kernel_;
  // Input frames on each side of an output frame that weigh in it.
  const int reach_;
  std::vector<float> input_;    // interleaved stereo, from input frame `first_` on
  std::int64_t first_ = 0;      // the input frame input_ starts at
  std::int64_t received_ = 0;   // the input frame after the last put
  std::uint64_t produced_ = 0;  // the next output frame
  bool finished_ = false;
};

}  // namespace kit::backend
