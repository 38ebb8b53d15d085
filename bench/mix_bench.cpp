// What mixing costs for each second of sound heard, readers included, next to one plain copy of that
// second's bytes; and what a thousand streamed playbacks begun and stopped in one turn cost the event
// thread, the process's memory and its threads.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "kit/backend/sound/MixerAudio.hpp"
#include "kit/backend/sound/WavDecoder.hpp"
#include "support/Harness.hpp"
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

// A field of /proc/self/status, in its own unit (kB for memory).
long statusField(const std::string& name) {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == name + ":") {
      status >> value;
      return value;
    }
    status.ignore(1 << 12, '\n');
  }
  return -1;
}

// Ten seconds of a tone at each rate, decoded and streamed: a few files serve any number of voices, each
// voice starting at a frame of its own.
struct Sounds {
  testkit::TempFolder folder;
  std::vector<std::shared_ptr<const Pcm>> decoded[2], streamed[2];  // [converted]

  Sounds() {
    const int rates[] = {44100, 44100, 22050, 48000};
    for (int i = 0; i < 4; ++i) {
      const int rate = rates[i];
      const std::string path = folder.write("tone" + std::to_string(i) + ".wav",
                                            testkit::wavBytes({rate, 2, 16, rate * 10}, 200 + 150 * i, 0.05));
      for (const bool stream : {false, true}) {
        auto pcm = kit::backend::decodeSoundAt(
            path, {.mode = stream ? SoundRequest::Mode::Stream : SoundRequest::Mode::Decode});
        if (pcm) (stream ? streamed : decoded)[rate != 44100 ? 1 : 0].push_back(pcm);
      }
    }
  }
  bool loaded() const { return decoded[0].size() == 2 && decoded[1].size() == 2 && streamed[1].size() == 2; }
  const std::shared_ptr<const Pcm>& pick(bool stream, bool converted, std::size_t n) const {
    const auto& from = (stream ? streamed : decoded)[converted ? 1 : 0];
    return from[n % from.size()];
  }
};

// Mixes a second at a time and reports its CPU time (readers included) beside a copy of its bytes.
void mixSeconds(benchmark::State& state, Mixer& mixer) {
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
  state.counters["core_percent"] = mixing / runs * 100;
}

// N voices, all heard up to the mixer's limit: half streamed, and half of each kind from other rates.
void BM_Voices(benchmark::State& state) {
  static const Sounds sounds;
  if (!sounds.loaded()) return state.SkipWithError("a sound did not load");
  Mixer mixer;
  const auto count = std::size_t(state.range(0));
  for (std::size_t n = 0; n < count; ++n) {
    const bool stream = n % 2 == 1;
    const bool converted = n / 2 % 2 == 1;
    const auto& pcm = sounds.pick(stream, converted, n / 4);
    mixer.start(pcm, (n * 9973) % (pcm->frames / 2), 1'000'000, 0.5, double(n % 5) / 2 - 1, n);
  }
  mixer.commit();
  mixSeconds(state, mixer);
}
BENCHMARK(BM_Voices)
    ->Arg(16)
    ->Arg(64)
    ->Arg(256)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// A thousand playing: the 64 loudest heard, 32 of them streamed and half of those converted; the other
// 936, quieter, keep time in silence.
void BM_AThousandPlaying(benchmark::State& state) {
  static const Sounds sounds;
  if (!sounds.loaded()) return state.SkipWithError("a sound did not load");
  Mixer mixer;
  for (std::size_t n = 0; n < 1000; ++n) {
    const bool heard = n < Mixer::kMaxHeard;
    const bool stream = n % 2 == 1;
    const bool converted = n / 2 % 2 == 1;
    const auto& pcm = sounds.pick(stream, converted, n / 4);
    mixer.start(pcm, (n * 9973) % (pcm->frames / 2), 1'000'000, heard ? 0.5 : 0.1, 0, n);
  }
  mixer.commit();
  mixSeconds(state, mixer);
}
BENCHMARK(BM_AThousandPlaying)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// A thousand streamed playbacks begun in one turn of the event thread, then stopped in one: the turn's
// time, the resident memory and the threads they add, with the mix pulled as the device would. Once, in a
// process that has not mixed before: memory a run gives back stays with the allocator and would hide the
// next run's growth.
void BM_AThousandStreamedStartsInOneTurn(benchmark::State& state) {
  static const Sounds sounds;
  if (!sounds.loaded()) return state.SkipWithError("a sound did not load");
  double startMs = 0, stopMs = 0, residentKb = 0, threads = 0;
  for (auto _ : state) {
    testkit::Harness harness;
    harness.boot({});
    auto engine = std::make_shared<kit::backend::MixerAudio>();
    kit::backend::useAudio(engine);
    // The readers start with the first streamed sound; one before the count leaves them out of it.
    auto first = engine->play(sounds.pick(true, false, 0), 0, 0, {});
    harness.frames(1);
    std::vector<std::int16_t> out(kBuffer * Pcm::kChannels);
    engine->mix(out.data(), kBuffer);
    const long residentBefore = statusField("VmRSS");
    const long threadsBefore = statusField("Threads");

    std::vector<std::shared_ptr<kit::media::SoundChannel>> channels;
    channels.reserve(1000);
    const auto begun = std::chrono::steady_clock::now();
    for (std::size_t n = 0; n < 1000; ++n)
      channels.push_back(engine->play(sounds.pick(true, n % 2 == 1, n), double(n % 50) * 10, 0, {}));
    harness.frames(1);
    startMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count();
    for (int i = 0; i < 20; ++i) {
      engine->waitForReadAhead(kBuffer);
      engine->mix(out.data(), kBuffer);
    }
    residentKb += double(statusField("VmRSS") - residentBefore);
    threads += double(statusField("Threads") - threadsBefore);

    const auto stopping = std::chrono::steady_clock::now();
    for (const auto& channel : channels) channel->stop();
    harness.frames(1);
    stopMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - stopping).count();
    kit::backend::useAudio(nullptr);
  }
  const double runs = double(state.iterations());
  state.counters["start_us_each"] = startMs / runs;  // ms for 1000 = microseconds each
  state.counters["stop_all_ms"] = stopMs / runs;
  state.counters["resident_kb"] = residentKb / runs;
  state.counters["threads_added"] = threads / runs;
}
BENCHMARK(BM_AThousandStreamedStartsInOneTurn)->Unit(benchmark::kMillisecond)->Iterations(1);

// 64 streamed playbacks begun in one turn: what the turn holds the event thread.
void BM_SixtyFourStreamedStartsInOneTurn(benchmark::State& state) {
  static const Sounds sounds;
  if (!sounds.loaded()) return state.SkipWithError("a sound did not load");
  for (auto _ : state) {
    state.PauseTiming();
    testkit::Harness harness;
    harness.boot({});
    auto engine = std::make_shared<kit::backend::MixerAudio>();
    kit::backend::useAudio(engine);
    std::vector<std::shared_ptr<kit::media::SoundChannel>> channels;
    state.ResumeTiming();
    for (std::size_t n = 0; n < 64; ++n)
      channels.push_back(engine->play(sounds.pick(true, n % 2 == 1, n), 0, 0, {}));
    harness.frames(1);
    state.PauseTiming();
    kit::backend::useAudio(nullptr);
    engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SixtyFourStreamedStartsInOneTurn)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
