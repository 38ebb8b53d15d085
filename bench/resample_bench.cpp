// Our resampler next to libsoxr and libsamplerate at settings of about its quality: the CPU one voice takes
// for each second of sound at 22050, 48000 and 32000 Hz, fed as a streamed reader feeds it, and beside it
// what each gives for the clock, the pass band, the stop band and a reader's memory.
//
// Every row's counters besides ms_per_s are measured once, before its timing:
//   ms_per_s    CPU ms to convert one second of sound, 16-bit stereo out, in 16 KB pieces of input
//   first_us    making a converter and pulling its first 1024 frames: what each reader's start costs
//   mem_kb      the most heap a converter holds while it streams
//   frames_err  output frames less round(frames * 44100 / rate) for 10 s of input in pieces of odd sizes,
//               and for 1 and 7 frames more: the worst of the three
//   err_10min   the same over 10 minutes of input
//   drift       how far a 1 kHz tone's timing moved between the first and the last second of those
//               10 minutes, in output frames
//   delay       how late a 1 kHz tone comes out, in output frames
//   piece_lsb   the largest difference, in 16-bit steps, between the same input fed in odd pieces and in
//               even ones
//   seek_lsb    the largest difference between the whole conversion and a converter started part way in
//               (on the nearest earlier frame where the rates meet, with 8192 input frames of lead)
//   lvl_1k, lvl_hi    the level, in dB, of a 1 kHz tone and of a high one: 15 kHz, or 10 kHz at 22050 Hz,
//                     which holds nothing above 11025 Hz
//   thdn_1k, thdn_hi  all that is not the tone, in dB under it
//   stop_db     at 48000 Hz, what is left of a 23 kHz tone; from the lower rates, the image of the high
//               tone at the rate less its frequency; in dB under the tone put in, -240 when not one 16-bit
//               step of it is left
// Our resampler gives silence for ever once its input is over, the reader cutting it at the exact length:
// its frames_err counts are that cut. The clock figures that say whether it is right are drift and
// piece_lsb.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <samplerate.h>
#include <soxr.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "kit/backend/Audio.hpp"
#include "kit/backend/sound/Resampler.hpp"

namespace {

constexpr std::uint64_t kOut = kit::backend::Pcm::kRate;
// A streamed reader's slice: 16 KB of stereo floats.
constexpr std::size_t kPiece = 16384 / (2 * sizeof(float));
// What the mixer asks of a reader at a time.
constexpr std::size_t kPull = 1024;
constexpr double kAmplitude = 0.5;
// Odd sizes, one of a single frame among them, so that no piece boundary falls where a converter's own
// blocks would.
const std::vector<std::size_t> kOddPieces = {2047, 1, 4093, 331, 2049, 17, 1021};

// CPU time of the whole process, any thread a library starts included.
double processSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

std::size_t heapBytes() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// The face the readers would see: ours, and each library behind the same calls.
class Converter {
 public:
  virtual ~Converter() = default;
  // The piece stays where it is until get() has returned 0, as a reader's buffer does.
  virtual void put(const float* frames, std::size_t count) = 0;
  virtual void finish() = 0;
  // 0 when it needs more input, or once the input is over and all of it is out.
  virtual std::size_t get(std::int16_t* out, std::size_t frames) = 0;
};

class Ours final : public Converter {
 public:
  explicit Ours(std::uint32_t rate) : resampler_(rate) {}
  void put(const float* frames, std::size_t count) override { resampler_.put(frames, count); }
  void finish() override { resampler_.finish(); }
  std::size_t get(std::int16_t* out, std::size_t frames) override { return resampler_.get(out, frames); }

 private:
  kit::backend::Resampler resampler_;
};

class Soxr final : public Converter {
 public:
  Soxr(std::uint32_t rate, unsigned long recipe) {
    // No dither: like the others it rounds, so that equal inputs give equal outputs.
    soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_INT16_I);
    io.flags |= SOXR_NO_DITHER;
    const soxr_quality_spec_t quality = soxr_quality_spec(recipe, 0);
    // One thread: a voice's cost, not what a spare core hides.
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    soxr_error_t error = nullptr;
    soxr_ = soxr_create(rate, double(kOut), 2, &error, &io, &quality, &runtime);
    if (error != nullptr) std::abort();
  }
  ~Soxr() override { soxr_delete(soxr_); }
  Soxr(const Soxr&) = delete;
  Soxr& operator=(const Soxr&) = delete;

  void put(const float* frames, std::size_t count) override {
    pending_ = frames;
    left_ = count;
  }
  void finish() override { finished_ = true; }
  std::size_t get(std::int16_t* out, std::size_t frames) override {
    for (;;) {
      std::size_t used = 0, made = 0;
      // Input given as null is how soxr hears that the input is over.
      const float* in = finished_ && left_ == 0 ? nullptr : (pending_ != nullptr ? pending_ : &none_);
      if (soxr_process(soxr_, in, left_, &used, out, frames, &made) != nullptr) std::abort();
      pending_ += used * 2;
      left_ -= used;
      if (made > 0 || left_ == 0) return made;
      if (used == 0) std::abort();
    }
  }

 private:
  soxr_t soxr_ = nullptr;
  const float* pending_ = nullptr;
  std::size_t left_ = 0;
  bool finished_ = false;
  float none_ = 0;
};

class Src final : public Converter {
 public:
  Src(std::uint32_t rate, int type) : ratio_(double(kOut) / rate), floats_(kPull * 2) {
    int error = 0;
    src_ = src_new(type, 2, &error);
    if (src_ == nullptr) std::abort();
  }
  ~Src() override { src_delete(src_); }
  Src(const Src&) = delete;
  Src& operator=(const Src&) = delete;

  void put(const float* frames, std::size_t count) override {
    pending_ = frames;
    left_ = count;
  }
  void finish() override { finished_ = true; }
  std::size_t get(std::int16_t* out, std::size_t frames) override {
    frames = std::min(frames, kPull);
    for (;;) {
      SRC_DATA data{};
      data.data_in = pending_;
      data.input_frames = long(left_);
      data.data_out = floats_.data();
      data.output_frames = long(frames);
      data.end_of_input = finished_ && left_ == 0 ? 1 : 0;
      data.src_ratio = ratio_;
      if (src_process(src_, &data) != 0) std::abort();
      pending_ += data.input_frames_used * 2;
      left_ -= std::size_t(data.input_frames_used);
      const auto made = std::size_t(data.output_frames_gen);
      if (made > 0) {
        src_float_to_short_array(floats_.data(), out, int(made * 2));
        return made;
      }
      if (left_ == 0) return 0;
      if (data.input_frames_used == 0) std::abort();
    }
  }

 private:
  SRC_STATE* src_ = nullptr;
  const double ratio_;
  std::vector<float> floats_;
  const float* pending_ = nullptr;
  std::size_t left_ = 0;
  bool finished_ = false;
};

struct Setting {
  std::string name;
  std::function<std::unique_ptr<Converter>(std::uint32_t rate)> make;
};

std::vector<Setting> settings() {
  auto soxr = [](const char* name, unsigned long recipe) {
    return Setting{name, [recipe](std::uint32_t rate) { return std::make_unique<Soxr>(rate, recipe); }};
  };
  auto src = [](const char* name, int type) {
    return Setting{name, [type](std::uint32_t rate) { return std::make_unique<Src>(rate, type); }};
  };
  return {{"ours", [](std::uint32_t rate) { return std::make_unique<Ours>(rate); }},
          soxr("soxr_QQ", SOXR_QQ),
          soxr("soxr_LQ", SOXR_LQ),
          soxr("soxr_MQ", SOXR_MQ),
          soxr("soxr_HQ", SOXR_HQ),
          src("src_LINEAR", SRC_LINEAR),
          src("src_FASTEST", SRC_SINC_FASTEST),
          src("src_MEDIUM", SRC_SINC_MEDIUM_QUALITY)};
}

std::uint64_t exactFrames(std::uint64_t frames, std::uint64_t rate) {
  return (frames * kOut + rate / 2) / rate;
}

// Hands out `count` interleaved frames of input from frame `at` on, valid until the next call.
using Input = std::function<const float*(std::uint64_t at, std::size_t count)>;
// Takes `count` output frames that start at output frame `at`.
using Output = std::function<void(const std::int16_t* frames, std::size_t count, std::uint64_t at)>;

// Feeds `frames` frames of input as a streamed reader does, a piece whenever the converter asks for
// more, and takes the output a mixer's pull at a time up to `cap` frames. Returns the frames given.
std::uint64_t stream(Converter& converter, const Input& input, std::uint64_t frames,
                     const std::vector<std::size_t>& pieces, std::uint64_t cap, const Output& take) {
  std::int16_t out[kPull * 2];
  std::uint64_t fed = 0, given = 0;
  std::size_t piece = 0;
  bool finished = false;
  while (given < cap) {
    const std::size_t got = converter.get(out, std::size_t(std::min<std::uint64_t>(kPull, cap - given)));
    if (got > 0) {
      if (take) take(out, got, given);
      given += got;
    } else if (fed < frames) {
      const auto count = std::size_t(std::min<std::uint64_t>(pieces[piece++ % pieces.size()], frames - fed));
      converter.put(input(fed, count), count);
      fed += count;
    } else if (!finished) {
      converter.finish();
      finished = true;
    } else {
      break;
    }
  }
  return given;
}

// A tone at a whole number of hertz, its phase kept as a whole fraction so that ten minutes of it are
// as exact as one second. The right channel is a quarter turn ahead.
void tone(std::vector<float>& into, std::uint64_t rate, std::uint64_t hz, std::uint64_t from,
          std::size_t count) {
  into.resize(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    const double turn = 2 * std::numbers::pi * double((hz * (from + i)) % rate) / double(rate);
    into[2 * i] = float(kAmplitude * std::sin(turn));
    into[2 * i + 1] = float(kAmplitude * std::cos(turn));
  }
}

// Something like music: a few tones up to near the top of the band, and noise, which has all the rest.
std::vector<float> music(std::uint64_t rate, std::size_t count) {
  std::vector<float> into(count * 2);
  std::uint32_t seed = 12345;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = double(i) / double(rate);
    for (int c = 0; c < 2; ++c) {
      seed = seed * 1664525u + 1013904223u;
      const double noise = double(seed >> 8) / double(1u << 24) - 0.5;
      into[2 * i + std::size_t(c)] =
          float(0.2 * std::sin(2 * std::numbers::pi * 220 * t + c) +
                0.1 * std::sin(2 * std::numbers::pi * 3520 * t) +
                0.05 * std::sin(2 * std::numbers::pi * (double(rate) * 0.43) * t) + 0.1 * noise);
    }
  }
  return into;
}

// The least-squares fit of a constant and a sine at each of `hz` to frames [from, to) of `y`, with the
// frames' own numbers as time, so a late output shows as a phase.
struct Fit {
  std::vector<double> amplitude, phase;  // y ~ amplitude * sin(2 pi f n / 44100 + phase)
  double residual = 0;                   // RMS of what is left
};

Fit fit(const std::vector<double>& y, std::uint64_t first, std::size_t from, std::size_t to,
        const std::vector<std::uint64_t>& hz) {
  const std::size_t p = 1 + 2 * hz.size();
  std::vector<double> a(p * p), b(p), basis(p);
  auto fill = [&](std::size_t i) {
    basis[0] = 1;
    for (std::size_t k = 0; k < hz.size(); ++k) {
      const double turn = 2 * std::numbers::pi * double((hz[k] * (first + i)) % kOut) / double(kOut);
      basis[1 + 2 * k] = std::sin(turn);
      basis[2 + 2 * k] = std::cos(turn);
    }
  };
  for (std::size_t i = from; i < to; ++i) {
    fill(i);
    for (std::size_t r = 0; r < p; ++r) {
      b[r] += basis[r] * y[i];
      for (std::size_t c = 0; c < p; ++c) a[r * p + c] += basis[r] * basis[c];
    }
  }
  // Gaussian elimination with partial pivoting on the normal equations.
  for (std::size_t col = 0; col < p; ++col) {
    std::size_t best = col;
    for (std::size_t r = col + 1; r < p; ++r)
      if (std::abs(a[r * p + col]) > std::abs(a[best * p + col])) best = r;
    for (std::size_t c = 0; c < p; ++c) std::swap(a[col * p + c], a[best * p + c]);
    std::swap(b[col], b[best]);
    for (std::size_t r = col + 1; r < p; ++r) {
      const double f = a[r * p + col] / a[col * p + col];
      for (std::size_t c = col; c < p; ++c) a[r * p + c] -= f * a[col * p + c];
      b[r] -= f * b[col];
    }
  }
  std::vector<double> x(p);
  for (std::size_t r = p; r-- > 0;) {
    double s = b[r];
    for (std::size_t c = r + 1; c < p; ++c) s -= a[r * p + c] * x[c];
    x[r] = s / a[r * p + r];
  }
  Fit result;
  for (std::size_t k = 0; k < hz.size(); ++k) {
    result.amplitude.push_back(std::hypot(x[1 + 2 * k], x[2 + 2 * k]));
    result.phase.push_back(std::atan2(x[2 + 2 * k], x[1 + 2 * k]));
  }
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) {
    fill(i);
    double model = 0;
    for (std::size_t r = 0; r < p; ++r) model += x[r] * basis[r];
    sum += (y[i] - model) * (y[i] - model);
  }
  result.residual = std::sqrt(sum / double(to - from));
  return result;
}

double dB(double ratio) { return 20 * std::log10(std::max(ratio, 1e-12)); }

// Output frames of a tone's phase, how late it is. A 1 kHz tone repeats every 44.1 frames, so a delay is
// known to within that.
double lateness(double phase, std::uint64_t hz) {
  return -phase / (2 * std::numbers::pi) * double(kOut) / double(hz);
}

std::vector<double> channel(const std::vector<std::int16_t>& frames, int c) {
  std::vector<double> y(frames.size() / 2);
  for (std::size_t i = 0; i < y.size(); ++i) y[i] = frames[2 * i + std::size_t(c)] / 32768.0;
  return y;
}

struct Quality {
  double firstUs = 0, memKb = 0, framesErr = 0, err10min = 0, drift = 0, delay = 0, pieceLsb = 0, seekLsb = 0,
         lvl1k = 0, thdn1k = 0, lvlHi = 0, thdnHi = 0, stop = 0;
};

// The whole output of `frames` input frames from frame `skip` on (all that follow it by default), the exact
// count capping only ours, which gives silence past its input for ever.
std::vector<std::int16_t> convert(const Setting& setting, std::uint32_t rate, const std::vector<float>& in,
                                  const std::vector<std::size_t>& pieces, std::uint64_t skip = 0,
                                  std::uint64_t frames = 0) {
  if (frames == 0) frames = in.size() / 2 - skip;
  const std::uint64_t cap = exactFrames(frames, rate) + (setting.name == "ours" ? 0 : kOut);
  std::vector<std::int16_t> out;
  auto converter = setting.make(rate);
  stream(
      *converter, [&](std::uint64_t at, std::size_t) { return in.data() + (skip + at) * 2; }, frames, pieces,
      cap, [&](const std::int16_t* f, std::size_t n, std::uint64_t) { out.insert(out.end(), f, f + n * 2); });
  return out;
}

// A tone's level and all else, in dB, over the middle of ten seconds, on the channel that does worse.
struct ToneFigures {
  double level = 0, thdn = 0, delay = 0, image = 0;
};

ToneFigures measureTone(const Setting& setting, std::uint32_t rate, std::uint64_t hz) {
  std::vector<float> in;
  tone(in, rate, hz, 0, std::size_t(rate) * 10);
  const auto out = convert(setting, rate, in, kOddPieces);
  ToneFigures figures{1000, -1000, 0, -1000};
  const bool imaged = rate < kOut;
  for (int c = 0; c < 2; ++c) {
    const auto y = channel(out, c);
    const Fit alone = fit(y, 0, 2 * kOut, 8 * kOut, {hz});
    figures.level = std::min(figures.level, dB(alone.amplitude[0] / kAmplitude));
    figures.thdn = std::max(figures.thdn, dB(alone.residual / (alone.amplitude[0] / std::sqrt(2.0))));
    if (c == 0) figures.delay = lateness(alone.phase[0], hz);
    if (imaged) {
      const Fit both = fit(y, 0, 2 * kOut, 8 * kOut, {hz, rate - hz});
      figures.image = std::max(figures.image, dB(both.amplitude[1] / kAmplitude));
    }
  }
  return figures;
}

Quality measure(const Setting& setting, std::uint32_t rate) {
  Quality q;
  const std::size_t tenSeconds = std::size_t(rate) * 10;
  const std::uint64_t expected = exactFrames(tenSeconds, rate);
  const std::uint64_t high = rate > 30000 ? 15000 : 10000;

  {
    const int starts = 50;
    const auto in = music(rate, kPiece);
    const auto before = std::chrono::steady_clock::now();
    for (int i = 0; i < starts; ++i) {
      auto converter = setting.make(rate);
      stream(*converter, [&](std::uint64_t at, std::size_t) { return in.data() + at * 2; }, kPiece, {kPiece},
             kPull, {});
    }
    q.firstUs =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - before).count() / starts;
  }

  const auto in = music(rate, tenSeconds + 7);
  {
    const std::size_t base = heapBytes();
    std::size_t most = base;
    auto converter = setting.make(rate);
    stream(
        *converter, [&](std::uint64_t at, std::size_t) { return in.data() + at * 2; }, tenSeconds, {kPiece},
        expected,
        [&](const std::int16_t*, std::size_t, std::uint64_t) { most = std::max(most, heapBytes()); });
    q.memKb = double(most - base) / 1024;
  }

  const auto even = convert(setting, rate, in, {kPiece}, 0, tenSeconds);
  const auto odd = convert(setting, rate, in, kOddPieces, 0, tenSeconds);
  q.framesErr = double(odd.size() / 2) - double(expected);
  // A file's length falls anywhere between two output frames: the count must round, not cut or pad.
  for (const std::uint64_t more : {1u, 7u}) {
    const auto longer = convert(setting, rate, in, kOddPieces, 0, tenSeconds + more);
    const double err = double(longer.size() / 2) - double(exactFrames(tenSeconds + more, rate));
    if (std::abs(err) > std::abs(q.framesErr)) q.framesErr = err;
  }
  for (std::size_t i = 0; i < std::min(even.size(), odd.size()); ++i)
    q.pieceLsb = std::max(q.pieceLsb, std::abs(double(even[i]) - double(odd[i])));

  {
    // A reader can start a converter afresh only where an input frame falls on an output frame, and early
    // enough that the filter has the input before the frame it is asked for.
    const std::uint64_t step = kOut / std::gcd(kOut, std::uint64_t(rate));
    const std::uint64_t inStep = rate / std::gcd(kOut, std::uint64_t(rate));
    const std::uint64_t lead = (8192 + inStep - 1) / inStep;
    for (const std::uint64_t at : {12345u, 98765u, 200003u, 333333u}) {
      const std::uint64_t steps = at / step > lead ? at / step - lead : 0;
      const auto part = convert(setting, rate, in, {kPiece}, steps * inStep, tenSeconds - steps * inStep);
      const std::uint64_t skip = at - steps * step;
      for (std::uint64_t i = 0; i < kOut * 2 && (skip * 2 + i) < part.size() && at * 2 + i < even.size(); ++i)
        q.seekLsb = std::max(q.seekLsb, std::abs(double(part[skip * 2 + i]) - double(even[at * 2 + i])));
    }
  }

  const ToneFigures low = measureTone(setting, rate, 1000);
  q.lvl1k = low.level;
  q.thdn1k = low.thdn;
  q.delay = low.delay;
  const ToneFigures top = measureTone(setting, rate, high);
  q.lvlHi = top.level;
  q.thdnHi = top.thdn;
  if (rate < kOut) {
    q.stop = top.image;
  } else {
    std::vector<float> above;
    tone(above, rate, 23000, 0, tenSeconds);
    const auto out = convert(setting, rate, above, kOddPieces);
    double worst = -1000;
    for (int c = 0; c < 2; ++c) {
      const Fit left = fit(channel(out, c), 0, 2 * kOut, 8 * kOut, {});
      worst = std::max(worst, dB(left.residual / (kAmplitude / std::sqrt(2.0))));
    }
    q.stop = worst;
  }

  {
    // Ten minutes of a 1 kHz tone in odd pieces, only its second second and its third last kept.
    const std::uint64_t frames = std::uint64_t(rate) * 600;
    const std::uint64_t total = exactFrames(frames, rate);
    const std::uint64_t lateFrom = total - 3 * kOut;
    std::vector<double> early(kOut), late(kOut);
    std::vector<float> piece;
    auto converter = setting.make(rate);
    const std::uint64_t given = stream(
        *converter,
        [&](std::uint64_t at, std::size_t count) {
          tone(piece, rate, 1000, at, count);
          return piece.data();
        },
        frames, kOddPieces, setting.name == "ours" ? total : total + kOut,
        [&](const std::int16_t* f, std::size_t n, std::uint64_t at) {
          for (std::size_t i = 0; i < n; ++i) {
            const std::uint64_t frame = at + i;
            if (frame >= kOut && frame < 2 * kOut) early[frame - kOut] = f[2 * i] / 32768.0;
            if (frame >= lateFrom && frame < lateFrom + kOut) late[frame - lateFrom] = f[2 * i] / 32768.0;
          }
        });
    q.err10min = double(given) - double(total);
    const double start = lateness(fit(early, kOut, 0, kOut, {1000}).phase[0], 1000);
    const double end = lateness(fit(late, lateFrom, 0, kOut, {1000}).phase[0], 1000);
    q.drift = end - start;
  }
  return q;
}

void BM_Resample(benchmark::State& state, const Setting& setting, std::uint32_t rate) {
  static std::map<std::pair<std::string, std::uint32_t>, Quality> measured;
  const auto key = std::make_pair(setting.name, rate);
  if (!measured.contains(key)) measured[key] = measure(setting, rate);
  const Quality& q = measured[key];

  const std::size_t frames = std::size_t(rate) * 10;
  const auto in = music(rate, frames);
  double spent = 0;
  for (auto _ : state) {
    auto converter = setting.make(rate);
    const double before = processSeconds();
    stream(
        *converter, [&](std::uint64_t at, std::size_t) { return in.data() + at * 2; }, frames, {kPiece},
        exactFrames(frames, rate),
        [](const std::int16_t* f, std::size_t, std::uint64_t) { benchmark::DoNotOptimize(f[0]); });
    spent += processSeconds() - before;
  }
  state.counters["ms_per_s"] = spent / double(state.iterations()) * 1000 / 10;
  state.counters["first_us"] = q.firstUs;
  state.counters["mem_kb"] = q.memKb;
  state.counters["frames_err"] = q.framesErr;
  state.counters["err_10min"] = q.err10min;
  state.counters["drift"] = q.drift;
  state.counters["delay"] = q.delay;
  state.counters["piece_lsb"] = q.pieceLsb;
  state.counters["seek_lsb"] = q.seekLsb;
  state.counters["lvl_1k"] = q.lvl1k;
  state.counters["thdn_1k"] = q.thdn1k;
  state.counters["lvl_hi"] = q.lvlHi;
  state.counters["thdn_hi"] = q.thdnHi;
  state.counters["stop_db"] = q.stop;
}

}  // namespace

int main(int argc, char** argv) {
  static const std::vector<Setting> all = settings();
  for (const std::uint32_t rate : {22050u, 48000u, 32000u})
    for (const Setting& setting : all)
      benchmark::RegisterBenchmark((setting.name + "/" + std::to_string(rate)).c_str(), BM_Resample, setting,
                                   rate)
          ->Unit(benchmark::kMillisecond)
          ->MeasureProcessCPUTime();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
