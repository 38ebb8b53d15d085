// Greeting before duel 7, against Oburu; its last click opens the duel.
#include "rooms/battles/a/Battle7.hpp"

namespace rooms::battles::a {

Battle7::Battle7()
    : DialogueScene({
          .background = "battles/battle_fon7.png",
          .speakers = {{"faces/Duziz.png", {"Wish you good game."}},
                       {"faces/enemies/7-oburu.png", {"Wish you good game. It will be interesting."}}},
          .steps = {{0, 0}, {1, 0}},
          .end = {1, 0},
          .next = "game",
          .battle = "battle7_final",
      }) {}

}  // namespace rooms::battles::a
