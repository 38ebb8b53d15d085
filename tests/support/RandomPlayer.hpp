// A seeded player who acts anywhere at random: clicks, keys, the wheel, and a walk through every room.
#pragma once

#include <cstdint>
#include <random>

namespace testkit {

class Harness;

class RandomPlayer {
 public:
  // Every `roomFrames` frames the game is sent to the next room of the enumeration, in turn at once or
  // through the fade, so a long enough run visits each room many times.
  RandomPlayer(Harness& harness, std::uint32_t seed, int roomFrames = 200)
      : h_(harness), rng_(seed), roomFrames_(roomFrames) {}

  // Queues this frame's input, then steps the frame.
  void frame();

  std::int64_t frames = 0;
  std::int64_t clicks = 0;
  std::int64_t keys = 0;
  std::int64_t wheels = 0;
  std::int64_t roomChanges = 0;

 private:
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  Harness& h_;
  std::mt19937 rng_;
  int roomFrames_;
  int heldKey_ = -1;
};

}  // namespace testkit
