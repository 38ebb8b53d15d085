// What a frame of each kind of scene costs next to one plain copy of the canvas, what handing a frame to
// the window costs, and what start-up costs next to decoding the assets alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DefaultAssetLibrary.hpp"
#include "Main.hpp"
#include "gale2d/Gale.hpp"
#include "gale2d/Handler.hpp"
#include "kit/Lib.hpp"
#include "kit/Random.hpp"
#include "kit/backend/sdl/SdlBackend.hpp"
#include "kit/display/BitmapData.hpp"
#include "kit/display/Stage.hpp"
#include "kit/media/Sound.hpp"
#include "kit/net/URLRequest.hpp"
#include "kit/text/Font.hpp"
#include "rooms/Level.hpp"
#include "rooms/Logo.hpp"
#include "rooms/MyLogo.hpp"
#include "rooms/RoomManager.hpp"
#include "rooms/level/Card.hpp"
#include "rooms/level/CardSlot.hpp"
#include "rooms/level/MovingCard.hpp"
#include "support/Harness.hpp"
#include "support/PictureFile.hpp"
#include "utils/Timer.hpp"

namespace {

// The game folder is the working directory, as when the game runs.
struct InGameFolder {
  InGameFolder() : previous(std::filesystem::current_path()) {
    std::filesystem::current_path(KORVEL_GAME_DIR);
  }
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

// A frame from the canvas to the window's memory through the SDL back end, on SDL's window-less video
// driver, which stops there. "same" hands over the frame the window already shows, "new" one that differs
// from it in every row, as two frames taking turns.
void BM_Present(benchmark::State& state, bool changing) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  kit::display::Stage stage(800, 480, 0, 60);
  auto window = kit::backend::makeSdlBackend();
  window->open({800, 480, 60, 0, 0, "bench"});
  window->pollEvents(stage);
  kit::display::BitmapData first(800, 480, false, 0xFF336699), second(800, 480, false, 0xFF663399);
  const kit::display::BitmapData* frames[] = {&first, changing ? &second : &first};
  std::size_t n = 0;
  for (auto _ : state) window->present(*frames[n++ % 2]);
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(first.stride()) * 4 *
                          first.height());
}
BENCHMARK_CAPTURE(BM_Present, same, false);
BENCHMARK_CAPTURE(BM_Present, new, true);

void BM_DecodeAssets(benchmark::State& state) {
  InGameFolder folder;
  testkit::Harness quiet;  // keeps trace lines and sounds off the console
  for (auto _ : state) {
    DefaultAssetLibrary::reset();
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

// Where --frames_png=<folder> asks for a picture of each scene's screen; empty: none.
std::string& pictureFolder() {
  static std::string folder;
  return folder;
}

void writePicture(const std::string& name) {
  if (pictureFolder().empty()) return;
  const auto path = std::filesystem::path(pictureFolder()) / (name + ".png");
  testkit::writePng(kit::Lib::screen(), path.string());
}

// Readies frame number `frame` of a scene. Work that is no part of the frame goes between
// state->PauseTiming() and ResumeTiming(); `state` is none when nothing is measured.
using Prepare = std::function<void(rooms::RoomManager&, std::int64_t frame, benchmark::State* state)>;

// A booted game put into one kind of scene. The pictures show the frames `shown` lists, early and late,
// so that they also show the scene holding still for as long as it is measured.
void frameOf(benchmark::State& state, const std::string& name,
             const std::function<void(rooms::RoomManager&)>& enter, const Prepare& prepare = {},
             const std::vector<std::int64_t>& shown = {0, 1000}) {
  kit::Random::seed(7);
  testkit::Harness game;
  game.bootGame();
  auto manager = Main::roomManager();
  enter(*manager);
  game.frames(3);
  std::int64_t frame = 0;
  auto step = [&](benchmark::State* timed) {
    if (prepare) prepare(*manager, frame, timed);
    kit::Lib::step();
    game.input().waitForNextFrame(60.0);
    ++frame;
  };
  if (!pictureFolder().empty()) {
    // Pictured on a game of their own, so that the measured frames start from the same state.
    for (std::int64_t last : shown) {
      while (frame <= last) step(nullptr);
      writePicture(name + "_" + std::to_string(last));
    }
    state.SkipWithError("pictures written; nothing measured");
    return;
  }
  for (auto _ : state) step(&state);
}

// Switches at once and lifts the cover, as the room looks once its fade-in is over.
void changeTo(rooms::RoomManager& m, const char* room) {
  m.changeRoom(room);
  m.alpha = 0;
}

// The duel at its busiest: a hand card selected, the pointer over its column's empty slot and the
// element marks that preview shows, the card flying to that slot, and a strike round under way with
// the other slots filled. The duel draws the preview only while no card flies, so frames take turns:
// even frames show the flight, odd ones the preview. Every kArm frames the state is set up again
// before the flight lands or the round ends.
constexpr std::int64_t kArm = 40;
constexpr int kColumn = 2;

void armBusyDuel(rooms::Level& duel) {
  duel.reset();
  for (int i = 0; i < 5; ++i) {
    duel.my_cards[std::size_t(i)]->empty = i == kColumn;
    duel.enemy_cards[std::size_t(i)]->empty = false;
  }
  // An opponent's card the selected one beats, so that the preview marks the player's slot too.
  auto& selected = *duel.cards[std::size_t(kColumn)];
  for (int element = 0; element < 4; ++element) {
    selected.setCard(1, element);
    duel.move_card = duel.cards[std::size_t(kColumn)];
    if (duel.elemIf(kColumn)) break;
  }
  duel.move_i = kColumn;
  duel.start_x = selected.x;
  duel.start_y = selected.y;
  duel.m_card->card = duel.move_card;
  const auto& slot = *duel.my_cards[std::size_t(kColumn)];
  duel.m_card->start({selected.x, selected.y}, {slot.x, slot.y});
  duel.m_card->ready_func = {};
  // A strike round whose first blow falls mid-way through the armed frames.
  duel.cardAtack();
  duel.inAtack = true;
  duel.currentAttackCard = 0;
  duel.alarm->set(int(kArm / 2));
}

void prepareBusyDuel(rooms::RoomManager& m, std::int64_t frame, benchmark::State* state) {
  if (frame % kArm == 0) {
    if (state) state->PauseTiming();
    armBusyDuel(*m.game);
    if (state) state->ResumeTiming();
  }
  m.game->m_card->stop = frame % 2 == 1;
}

void enterBusyDuel(rooms::RoomManager& m) {
  changeTo(m, "game");
  // The pointer over the column's slot, where the preview shows.
  auto* stage = kit::Lib::stage();
  stage->mouseX = 220.0 + 72 * kColumn + 30;
  stage->mouseY = 120;
}

// The logos move on to the next room on their own after a while; their alarms are stopped so that they
// stay. The maker's logo keeps swapping its two pictures.
BENCHMARK_CAPTURE(frameOf, logo, "logo", [](rooms::RoomManager& m) {
  changeTo(m, "logo");
  std::dynamic_pointer_cast<rooms::Logo>(m.room(rooms::Rooms::logo))->alarm->set(-1);
})->Name("BM_Frame/logo");
BENCHMARK_CAPTURE(frameOf, mylogo, "mylogo", [](rooms::RoomManager& m) {
  changeTo(m, "mylogo");
  std::dynamic_pointer_cast<rooms::MyLogo>(m.room(rooms::Rooms::mylogo))->alarm->set(-1);
})->Name("BM_Frame/mylogo");
BENCHMARK_CAPTURE(frameOf, dialogue, "dialogue", [](rooms::RoomManager& m) {
  changeTo(m, "battle1");
})->Name("BM_Frame/dialogue");
// A frame that repeats the last one is not painted again; this one is painted in full every frame, as
// when someone else has touched the canvas, and so tracks what painting a scene costs.
BENCHMARK_CAPTURE(
    frameOf, dialogue_painted, "dialogue_painted", [](rooms::RoomManager& m) { changeTo(m, "battle1"); },
    [](rooms::RoomManager&, std::int64_t, benchmark::State*) {
      gale2d::Gale::handler->canvas->write([](kit::display::BitmapData::Writer&) {});
    })
    ->Name("BM_Frame/dialogue_painted");
BENCHMARK_CAPTURE(frameOf, duel_idle, "duel_idle", [](rooms::RoomManager& m) {
  changeTo(m, "game");
})->Name("BM_Frame/duel_idle");
BENCHMARK_CAPTURE(frameOf, duel_busy, "duel_busy", enterBusyDuel, prepareBusyDuel,
                  std::vector<std::int64_t>{kArm / 2, kArm / 2 + 1, 1000 + kArm / 2, 1001 + kArm / 2})
    ->Name("BM_Frame/duel_busy");
BENCHMARK_CAPTURE(frameOf, credits, "credits", [](rooms::RoomManager& m) {
  changeTo(m, "credits");
})->Name("BM_Frame/credits");
BENCHMARK_CAPTURE(
    frameOf, fade, "fade", [](rooms::RoomManager& m) { changeTo(m, "battle1"); },
    [](rooms::RoomManager& m, std::int64_t, benchmark::State*) { m.alpha = 0.5; })
    ->Name("BM_Frame/fade");

}  // namespace

// Google Benchmark's own flags, and --frames_png=<folder>: instead of measuring, write one picture of
// each scene's screen there.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("--frames_png=")) {
      pictureFolder() = std::filesystem::absolute(std::string(arg.substr(13))).string();
    } else {
      std::fprintf(stderr, "korvel_bench: unknown argument %s\n", argv[i]);
      return 1;
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
