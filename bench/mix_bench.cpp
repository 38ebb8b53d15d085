// What mixing sixteen playbacks costs for each second of sound heard, next to one plain copy of that
// second's bytes: eight decoded, eight streamed from their files, half of them from other rates.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "kit/backend/sdl/Mixer.hpp"
#include "kit/backend/sound/WavDecoder.hpp"
#include "support/SoundFiles.hpp"
#include "support/TempFolder.hpp"

namespace {

using kit::backend::Mixer;
using kit::backend::Pcm;
using kit::backend::SoundRequest;

constexpr std::size_t kBuffer = 1024;
constexpr std::size_t kSecond = Pcm::kRate;

// CPU time of the whole process, every reader thread included.
double processSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_MixSixteenVoices(benchmark::State& state) {
  testkit::TempFolder folder;
  Mixer mixer;
  // A voice per row: its rate, whether it streams; ten seconds each, repeated as long as the run lasts.
  const struct {
    int rate;
    bool streamed;
  } voices[] = {{44100, false}, {44100, false}, {44100, false}, {44100, false},
                {22050, false}, {22050, false}, {48000, false}, {48000, false},
                {44100, true},  {44100, true},  {44100, true},  {44100, true},
                {22050, true},  {22050, true},  {48000, true},  {48000, true}};
  int n = 0;
  for (const auto& v : voices) {
    const std::string path =
        folder.write("voice" + std::to_string(n) + ".wav",
                     testkit::wavBytes({v.rate, 2, 16, v.rate * 10}, 200 + 50 * n, 0.05));
    const auto pcm = kit::backend::decodeSoundAt(
        path, {.mode = v.streamed ? SoundRequest::Mode::Stream : SoundRequest::Mode::Decode});
    if (!pcm) {
      state.SkipWithError("a sound did not load");
      return;
    }
    mixer.start(pcm, 0, 1'000'000, 0.5, (n % 5 - 2) / 2.0, {});
    ++n;
  }
  mixer.commit();

  std::vector<std::int16_t> out(kSecond * Pcm::kChannels), copy(out.size());
  double mixing = 0, copying = 0;
  for (auto _ : state) {
    const double before = processSeconds();
    for (std::size_t done = 0; done < kSecond; done += kBuffer) {
      const std::size_t frames = std::min(kBuffer, kSecond - done);
      mixer.waitForReadAhead(frames);
      mixer.mix(out.data() + done * Pcm::kChannels, frames);
    }
    benchmark::DoNotOptimize(out.data());
    const double mixed = processSeconds();
    std::memcpy(copy.data(), out.data(), out.size() * sizeof(std::int16_t));
    benchmark::ClobberMemory();
    copying += processSeconds() - mixed;
    mixing += mixed - before;
  }
  const double runs = double(state.iterations());
  state.counters["mix_ms_per_s"] = mixing / runs * 1000;
  state.counters["copy_ms_per_s"] = copying / runs * 1000;
  state.counters["ratio"] = copying > 0 ? mixing / copying : 0;
}
BENCHMARK(BM_MixSixteenVoices)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
