// Prints a hash of the screen and of the framework's canvas for every frame of the whole story and of a
// few seeded random players, so that two builds can be shown to paint exactly alike.
//
//   korvel_frame_hashes [frames per random player, default 3000]
//
// One line a frame: "<run> <frame> <screen hash> <canvas hash>", frame 0 being the state after start-up.
// The source is built against older trees as well (scripts/compare-frames.sh), so it keeps to the
// program's long-standing entry points.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Main.hpp"
#include "gale2d/Gale.hpp"
#include "gale2d/Handler.hpp"
#include "kit/Lib.hpp"
#include "kit/Random.hpp"
#include "kit/backend/headless/HeadlessAudio.hpp"
#include "kit/display/BitmapData.hpp"
#include "kit/display/Stage.hpp"
#include "kit/events/Event.hpp"
#include "kit/events/EventDispatcher.hpp"
#include "rooms/RoomManager.hpp"
#include "rooms/Rooms.hpp"
#include "support/Harness.hpp"
#include "support/Player.hpp"
#include "support/RandomPlayer.hpp"
#include "utils/Timer.hpp"

namespace {

constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

// Straight 0xAARRGGBB from cairo's premultiplied storage; the screen is opaque, so mostly as it is.
std::uint64_t straight(std::uint32_t stored) {
  return stored >> 24 == 0xFF ? stored : kit::display::unpremultiply(stored);
}

// FNV-1a over the picture's straight pixels, two to a 64-bit word, rows spread over four lanes so that
// the multiplies overlap; the size goes in first.
template <typename Picture>
std::uint64_t hashOf(const Picture& picture) {
  const int w = picture.width();
  const int h = picture.height();
  std::uint64_t lanes[4] = {kFnvOffset, kFnvOffset, kFnvOffset, kFnvOffset};
  auto mix = [](std::uint64_t& lane, std::uint64_t word) { lane = (lane ^ word) * kFnvPrime; };
  mix(lanes[0], (std::uint64_t(std::uint32_t(w)) << 32) | std::uint32_t(h));
  auto hashRows = [&](auto pixel) {
    for (int y = 0; y < h; ++y) {
      std::uint64_t& lane = lanes[y & 3];
      int x = 0;
      for (; x + 1 < w; x += 2) mix(lane, pixel(x, y) | (pixel(x + 1, y) << 32));
      if (x < w) mix(lane, pixel(x, y));
    }
  };
  // The raw rows where the picture hands them out, else one pixel at a time.
  if constexpr (requires(const Picture& p) {
                  p.pixels();
                  p.stride();
                }) {
    const std::uint32_t* rows = picture.pixels();
    const std::size_t stride = std::size_t(picture.stride());
    hashRows([&](int x, int y) { return straight(rows[std::size_t(y) * stride + std::size_t(x)]); });
  } else {
    hashRows([&](int x, int y) { return std::uint64_t(picture.getPixel32(x, y)); });
  }
  std::uint64_t out = kFnvOffset;
  for (std::uint64_t lane : lanes) mix(out, lane);
  return out;
}

// Prints each frame's pictures when the next frame begins, before anything paints, and the last at the
// end of the run.
class FramePrinter {
 public:
  explicit FramePrinter(std::string run) : run_(std::move(run)) {
    listener_ = kit::Lib::stage()->addEventListener(kit::events::Event::ENTER_FRAME,
                                                    [this](kit::events::Event&) { print(); });
  }
  ~FramePrinter() {
    print();
    kit::Lib::stage()->removeEventListener(kit::events::Event::ENTER_FRAME, listener_);
  }
  FramePrinter(const FramePrinter&) = delete;
  FramePrinter& operator=(const FramePrinter&) = delete;

 private:
  void print() {
    const auto& canvas = gale2d::Gale::handler->canvas;
    std::printf("%s %lld %016llx %016llx\n", run_.c_str(), static_cast<long long>(frame_++),
                static_cast<unsigned long long>(hashOf(kit::Lib::screen())),
                static_cast<unsigned long long>(canvas ? hashOf(*canvas) : 0));
  }

  std::string run_;
  kit::events::EventDispatcher::ListenerId listener_ = 0;
  std::int64_t frame_ = 0;
};

// The story as its end-to-end test plays it: every line read with a click, every duel played to win
// but the third (lost once first) and the last, then the credits for ten seconds.
class Story {
 public:
  Story() {
    kit::Random::seed(5);
    kit::backend::useAudio(std::make_shared<kit::backend::HeadlessAudio>());
    h_.bootGame();
    manager_ = Main::roomManager();
    player_ = std::make_unique<testkit::Player>(h_, *manager_);
    printer_ = std::make_unique<FramePrinter>("story");
  }

  void play() {
    frame();
    untilLeft("logo");
    untilLeft("mylogo");
    for (int duel = 1; duel <= 7; ++duel) {
      while (here() != "battle" + std::to_string(duel) && here() != "credits") readScene();
      readScene();
      if (here() != "game") return;
      if (duel == 3 || duel == 7) player_->playDuel(testkit::Player::Aim::Lose);
      if (duel != 7) {
        auto result = testkit::Player::Result::Lost;
        for (int tries = 0; tries < 5 && result == testkit::Player::Result::Lost; ++tries)
          result = player_->playDuel(testkit::Player::Aim::Win);
      }
      untilLeft("game");
    }
    readScene();
    readScene();
    for (int i = 0; i < 600; ++i) frame();
  }

 private:
  std::string here() const { return rooms::roomName(manager_->level); }
  bool fading() const { return manager_->alarm->alarm != -1; }
  void frame() { h_.frames(1); }
  void untilLeft(const std::string& room) {
    for (int i = 0; i < 2000 && here() == room; ++i) frame();
  }
  void readScene() {
    const std::string room = here();
    while (fading()) frame();
    for (int clicks = 0; clicks < 20 && !fading(); ++clicks) {
      h_.input().click(400, 200);
      frame();
    }
    untilLeft(room);
  }

  testkit::Harness h_;
  std::shared_ptr<rooms::RoomManager> manager_;
  std::unique_ptr<testkit::Player> player_;
  std::unique_ptr<FramePrinter> printer_;
};

void randomPlayer(std::uint32_t seed, int frames) {
  testkit::Harness h;
  kit::Random::seed(seed);
  h.bootGame();
  FramePrinter printer("random" + std::to_string(seed));
  // A room every two seconds: 3000 frames walk through all 23.
  testkit::RandomPlayer player(h, seed, 120);
  while (player.frames < frames) player.frame();
}

}  // namespace

int main(int argc, char** argv) {
  const int randomFrames = argc > 1 ? std::atoi(argv[1]) : 3000;
  Story().play();
  for (std::uint32_t seed : {1u, 2u, 3u, 4u}) randomPlayer(seed, randomFrames);
  return 0;
}
