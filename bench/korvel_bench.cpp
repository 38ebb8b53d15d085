// What a frame of each kind of scene costs next to one plain copy of the canvas, and what start-up
// costs next to decoding the assets alone.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "DefaultAssetLibrary.hpp"
#include "Main.hpp"
#include "kit/Lib.hpp"
#include "kit/Random.hpp"
#include "kit/display/BitmapData.hpp"
#include "kit/media/Sound.hpp"
#include "kit/net/URLRequest.hpp"
#include "kit/text/Font.hpp"
#include "rooms/RoomManager.hpp"
#include "support/Harness.hpp"

namespace {

// The game folder is the working directory, as when the game runs.
struct InGameFolder {
  InGameFolder() : previous(std::filesystem::current_path()) { std::filesystem::current_path(KORVEL_GAME_DIR); }
  ~InGameFolder() { std::filesystem::current_path(previous); }
  std::filesystem::path previous;
};

void BM_CanvasCopy(benchmark::State& state) {
  kit::display::BitmapData from(800, 480, true, 0xFF336699), to(800, 480, true, 0);
  const std::size_t bytes = std::size_t(from.stride()) * 4 * std::size_t(from.height());
  for (auto _ : state) {
    std::memcpy(const_cast<std::uint32_t*>(to.pixels()), from.pixels(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}
BENCHMARK(BM_CanvasCopy);

void BM_DecodeAssets(benchmark::State& state) {
  InGameFolder folder;
  testkit::Harness quiet;  // keeps trace lines and sounds off the console
  for (auto _ : state) {
    DefaultAssetLibrary::path.clear();
    DefaultAssetLibrary::type.clear();
    DefaultAssetLibrary library;
    for (const auto& [id, type] : DefaultAssetLibrary::type) {
      const auto path = DefaultAssetLibrary::path[id];
      if (!type || !path) continue;
      switch (*type) {
        case kit::AssetType::IMAGE:
          benchmark::DoNotOptimize(kit::display::BitmapData::load(*path));
          break;
        case kit::AssetType::FONT:
          benchmark::DoNotOptimize(kit::text::Font::fromFile(*path));
          break;
        case kit::AssetType::SOUND:
        case kit::AssetType::MUSIC:
          benchmark::DoNotOptimize(std::make_shared<kit::media::Sound>(kit::net::URLRequest(*path), nullptr,
                                                                       *type == kit::AssetType::MUSIC));
          break;
        default:
          break;
      }
    }
  }
}
BENCHMARK(BM_DecodeAssets)->Unit(benchmark::kMillisecond);

void BM_Startup(benchmark::State& state) {
  for (auto _ : state) {
    testkit::Harness game;
    game.bootGame();
    game.frames(1);
  }
}
BENCHMARK(BM_Startup)->Unit(benchmark::kMillisecond);

// A booted game put into one kind of scene; `prepare` runs before every measured frame.
void frameOf(benchmark::State& state, const std::function<void(rooms::RoomManager&)>& enter,
             const std::function<void(rooms::RoomManager&)>& prepare = {}) {
  kit::Random::seed(7);
  testkit::Harness game;
  game.bootGame();
  auto manager = Main::roomManager();
  enter(*manager);
  game.frames(3);
  for (auto _ : state) {
    if (prepare) prepare(*manager);
    kit::Lib::step();
    game.input().waitForNextFrame(60.0);
  }
}

// Switches at once and lifts the cover, as the room looks once its fade-in is over.
void changeTo(rooms::RoomManager& m, const char* room) {
  m.changeRoom(room);
  m.alpha = 0;
}

BENCHMARK_CAPTURE(frameOf, logo, [](rooms::RoomManager&) {})->Name("BM_Frame/logo");
BENCHMARK_CAPTURE(frameOf, mylogo, [](rooms::RoomManager& m) { changeTo(m, "mylogo"); })->Name("BM_Frame/mylogo");
BENCHMARK_CAPTURE(frameOf, dialogue, [](rooms::RoomManager& m) { changeTo(m, "battle1"); })
    ->Name("BM_Frame/dialogue");
BENCHMARK_CAPTURE(frameOf, duel_idle, [](rooms::RoomManager& m) { changeTo(m, "game"); })
    ->Name("BM_Frame/duel_idle");
BENCHMARK_CAPTURE(frameOf, credits, [](rooms::RoomManager& m) { changeTo(m, "credits"); })
    ->Name("BM_Frame/credits");
BENCHMARK_CAPTURE(
    frameOf, fade, [](rooms::RoomManager& m) { changeTo(m, "battle1"); },
    [](rooms::RoomManager& m) { m.alpha = 0.5; })
    ->Name("BM_Frame/fade");

}  // namespace

BENCHMARK_MAIN();
