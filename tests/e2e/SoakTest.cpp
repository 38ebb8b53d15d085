// A long run of the whole game under a random player; KORVEL_SOAK_FRAMES sets its length (by default
// 100,000 frames, 20,000 under AddressSanitizer, where a frame costs ten times as much).
#include <gtest/gtest.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define KORVEL_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVEL_SOAK_ASAN 1
#endif
#endif
#ifdef KORVEL_SOAK_ASAN
// From the sanitizer's run-time; not every compiler ships the header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "Main.hpp"
#include "support/Harness.hpp"
#include "support/RandomPlayer.hpp"

namespace {

// Resident memory of this process, in KiB.
std::int64_t residentKiB() {
  std::ifstream statm("/proc/self/statm");
  std::int64_t size = 0;
  std::int64_t resident = 0;
  statm >> size >> resident;
  return resident * std::int64_t(sysconf(_SC_PAGESIZE)) / 1024;
}

#ifdef KORVEL_SOAK_ASAN
constexpr bool kSanitized = true;
constexpr std::int64_t kDefaultFrames = 20'000;
// Bytes the program holds, without the freed blocks the sanitizer keeps in quarantine.
std::int64_t liveHeapKiB() { return std::int64_t(__sanitizer_get_current_allocated_bytes() / 1024); }
#else
constexpr bool kSanitized = false;
constexpr std::int64_t kDefaultFrames = 100'000;
std::int64_t liveHeapKiB() { return 0; }
#endif

std::int64_t soakFrames() {
  const char* text = std::getenv("KORVEL_SOAK_FRAMES");
  const std::int64_t frames = text && *text ? std::strtoll(text, nullptr, 10) : 0;
  return frames > 0 ? frames : kDefaultFrames;
}

TEST(Soak, RandomPlayThroughEveryRoomKeepsMemoryFlat) {
  const std::int64_t total = soakFrames();
  // Memory is compared from a tenth of the run (100,000 frames of the full million; at least two walks
  // through all rooms in a short run) to its end, once every cache has what it keeps.
  const std::int64_t settled = std::min(std::max<std::int64_t>(total / 10, 10'000), total / 2);
  testkit::Harness h;
  h.bootGame();
  ASSERT_NE(Main::roomManager(), nullptr);
  testkit::RandomPlayer player(h, 20240611);

  const auto start = std::chrono::steady_clock::now();
  std::int64_t settledKiB = 0;
  std::int64_t settledHeapKiB = 0;
  std::int64_t peakKiB = 0;
  while (player.frames < total) {
    player.frame();
    if (player.frames == settled) {
      settledKiB = residentKiB();
      settledHeapKiB = liveHeapKiB();
    }
    if (player.frames > settled && player.frames % 10'000 == 0) peakKiB = std::max(peakKiB, residentKiB());
  }
  const std::int64_t endKiB = residentKiB();
  const std::int64_t endHeapKiB = liveHeapKiB();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "soak: %lld frames in %.1f s; resident %lld KiB at frame %lld, %lld KiB at the end (highest %lld); "
      "%lld clicks, %lld keys, %lld wheel turns, %lld room changes\n",
      static_cast<long long>(total), seconds, static_cast<long long>(settledKiB),
      static_cast<long long>(settled), static_cast<long long>(endKiB),
      static_cast<long long>(std::max(peakKiB, endKiB)), static_cast<long long>(player.clicks),
      static_cast<long long>(player.keys), static_cast<long long>(player.wheels),
      static_cast<long long>(player.roomChanges));
  if (kSanitized)
    std::printf("soak: live heap %lld KiB at frame %lld, %lld KiB at the end\n",
                static_cast<long long>(settledHeapKiB), static_cast<long long>(settled),
                static_cast<long long>(endHeapKiB));

  EXPECT_TRUE(h.input().errors().empty());
  EXPECT_EQ(h.input().presentedFrames(), total);
  // The sanitizer keeps freed memory in a quarantine of 256 MB and spreads blocks over its own size
  // classes, so its resident memory drifts by megabytes with no leak at all (a million frames: +6 MB
  // resident, +35 KiB live heap); under it the live heap is what tells a leak.
  if (!kSanitized) {
    EXPECT_LT(endKiB - settledKiB, 1024) << "resident memory grew after the first tenth of the run";
  }
  if (kSanitized) {
    EXPECT_LT(endHeapKiB - settledHeapKiB, 1024) << "the live heap grew after the first tenth";
  }
}

}  // namespace
