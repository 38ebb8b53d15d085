// A scripted card-duel player: it reads the board from the duel's public state and acts only by clicking.
#pragma once

#include <cstdint>

namespace rooms {
class RoomManager;
}

namespace testkit {

class Harness;

class Player {
 public:
  enum class Aim { Win, Lose };
  enum class Result { Won, Lost, Unfinished };

  Player(Harness& harness, rooms::RoomManager& manager) : h_(harness), manager_(manager) {}

  // Plays the current duel until a result box shows and has gone again. Aiming to win, each card goes
  // where it gains most against the opponent's row; aiming to lose, where it gains least. Unfinished
  // when the duel is left, or `frameLimit` frames pass, without a result.
  Result playDuel(Aim aim, int frameLimit = 60000);

  // Cards placed and frames waited over the player's life.
  std::int64_t placements = 0;
  std::int64_t frames = 0;

 private:
  void frame();
  // Whether a card may be picked up now: nothing flies, no strike round, no box, the cover is clear.
  bool canPlay() const;
  void placeOneCard(Aim aim);

  Harness& h_;
  rooms::RoomManager& manager_;
};

}  // namespace testkit
