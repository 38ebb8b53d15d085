// A windowed-sinc resampler with an exact clock, for sounds at rates other than the mixing rate.
#include "kit/backend/sound/Resampler.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>

#include "kit/backend/Audio.hpp"

namespace kit::backend {

namespace {

// Lobes of the sinc on each side, the window's width: three keep a tone clean at a small cost a frame.
constexpr int kLobes = 3;
// Where between two input frames an output frame may fall, in steps: it takes the step at or before it,
// a shift of less than 1/256 of a frame, far under what can be heard.
constexpr int kPhases = 256;

double sinc(double x) { return x == 0 ? 1 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x); }

std::int16_t toSample(float v) {
  if (std::isnan(v)) return 0;
  const float scaled = std::clamp(v * 32768.0f, -32768.0f, 32767.0f);
  return std::int16_t(scaled + (scaled < 0 ? -0.5f : 0.5f));
}

}  // namespace

struct Resampler::Kernel {
  explicit Kernel(std::uint32_t rate)
      : scale(std::min(1.0, double(Pcm::kRate) / rate)),
        reach(int(std::ceil(kLobes / scale))),
        weights(std::size_t(kPhases) * std::size_t(2 * reach)) {
    // Each phase's weights add up to 1, so a constant comes out unchanged whatever the ratio.
    for (int phase = 0; phase < kPhases; ++phase) {
      float* row = weights.data() + std::size_t(phase) * std::size_t(2 * reach);
      const double offset = double(phase) / kPhases;
      double sum = 0;
      for (int tap = 0; tap < 2 * reach; ++tap) {
        // Taps cover the input frames from reach - 1 before the output's to reach after it.
        const double x = (tap - (reach - 1) - offset) * scale;
        const double w = std::abs(x) < kLobes ? sinc(x) * sinc(x / kLobes) : 0;
        row[tap] = float(w);
        sum += w;
      }
      for (int tap = 0; tap < 2 * reach; ++tap) row[tap] = float(row[tap] / sum);
    }
  }

  // The kernel's scale: 1 when the rate goes up, the ratio of the rates when it comes down.
  double scale;
  int reach;
  // The weights of the 2 * reach input frames around an output frame, for each step of its place between
  // two of them.
  std::vector<float> weights;
};

namespace {

// Every reader of a sound at 768 kHz would otherwise build 100 KB of weights of its own.
std::shared_ptr<const Resampler::Kernel> kernelFor(std::uint32_t rate) {
  static std::mutex mutex;
  static std::map<std::uint32_t, std::weak_ptr<const Resampler::Kernel>> kernels;
  std::lock_guard lock(mutex);
  std::erase_if(kernels, [](const auto& entry) { return entry.second.expired(); });
  auto& slot = kernels[rate];
  if (auto held = slot.lock()) return held;
  auto made = std::make_shared<const Resampler::Kernel>(rate);
  slot = made;
  return made;
}

}  // namespace

Resampler::Resampler(std::uint32_t rate, std::uint64_t first)
    : rate_(rate), kernel_(kernelFor(rate)), reach_(kernel_->reach), produced_(first) {
  // The first input frame the window of output frame `first` reaches.
  const auto whole = std::int64_t(first * rate_ / Pcm::kRate);
  first_ = rate_ == std::uint32_t(Pcm::kRate) ? whole : std::max<std::int64_t>(0, whole - (reach_ - 1));
  received_ = first_;
}

Resampler::~Resampler() = default;

float* Resampler::space(std::size_t frames) {
  // Lets go of the frames no later output frame reaches; what is left is a window's width or so, as
  // input comes only once the last of it has been used.
  const auto whole = std::int64_t(produced_ * rate_ / Pcm::kRate);
  const std::int64_t needed =
      std::min(received_, rate_ == std::uint32_t(Pcm::kRate) ? whole : whole - (reach_ - 1));
  if (needed > first_) {
    input_.erase(input_.begin(), input_.begin() + (needed - first_) * 2);
    first_ = needed;
  }
  const std::size_t held = std::size_t(received_ - first_) * 2;
  input_.resize(held + frames * 2);
  return input_.data() + held;
}

void Resampler::commit(std::size_t frames) {
  received_ += std::int64_t(frames);
  input_.resize(std::size_t(received_ - first_) * 2);
}

void Resampler::put(const float* frames, std::size_t count) {
  std::copy(frames, frames + count * 2, space(count));
  commit(count);
}

float Resampler::frameAt(std::int64_t frame, int channel) const {
  if (frame < first_ || frame >= received_) return 0;
  return input_[std::size_t(frame - first_) * 2 + std::size_t(channel)];
}

std::size_t Resampler::get(std::int16_t* out, std::size_t frames) {
  if (rate_ == std::uint32_t(Pcm::kRate)) return copy(out, frames);
  const int taps = 2 * reach_;
  std::size_t n = 0;
  for (; n < frames; ++n) {
    // The output frame's time in input frames, as a whole number and a fraction of Pcm::kRate.
    const std::uint64_t time = produced_ * rate_;
    const auto whole = std::int64_t(time / Pcm::kRate);
    const std::uint64_t part = time % Pcm::kRate;
    if (whole + reach_ >= received_ && !finished_) break;
    const float* row = kernel_->weights.data() + std::size_t(part * kPhases / Pcm::kRate) * std::size_t(taps);
    const std::int64_t from = whole - (reach_ - 1);
    float left = 0, right = 0;
    if (from >= first_ && from + taps <= received_) {
      const float* in = input_.data() + std::size_t(from - first_) * 2;
      for (std::size_t tap = 0; tap < std::size_t(taps); ++tap) {
        left += row[tap] * in[2 * tap];
        right += row[tap] * in[2 * tap + 1];
      }
    } else {
      // Before the first frame or past the last: silence.
      for (int tap = 0; tap < taps; ++tap) {
        left += row[tap] * frameAt(from + tap, 0);
        right += row[tap] * frameAt(from + tap, 1);
      }
    }
    out[2 * n] = toSample(left);
    out[2 * n + 1] = toSample(right);
    ++produced_;
  }
  return n;
}

std::size_t Resampler::copy(std::int16_t* out, std::size_t frames) {
  const auto at = std::int64_t(produced_);
  const std::size_t given = std::size_t(std::clamp<std::int64_t>(received_ - at, 0, std::int64_t(frames)));
  if (given > 0) {
    const float* in = input_.data() + std::size_t(at - first_) * 2;
    for (std::size_t i = 0; i < given * 2; ++i) out[i] = toSample(in[i]);
  }
  // Past the last frame, silence.
  const std::size_t silent = finished_ ? frames - given : 0;
  std::fill(out + given * 2, out + (given + silent) * 2, std::int16_t(0));
  produced_ += given + silent;
  return given + silent;
}

}  // namespace kit::backend
