// Greeting before duel 2, against Gaku; its last click opens the duel.
#include "rooms/battles/a/Battle2.hpp"

namespace rooms::battles::a {

Battle2::Battle2()
    : DialogueScene({
          .background = "battles/battle_fon2.png",
          .speakers = {{"faces/Duziz.png", {"Wish you good game.", "Yeap."}},
                       {"faces/enemies/2-gaku.png",
                        {"Wish you good game.",
                         "I hope at least this tournament will amuse me. Be\n"
                         "the best - boring."}}},
          .steps = {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
          .end = {0, 1},
          .next = "game",
          .battle = "battle2_final",
      }) {}

}  // namespace rooms::battles::a
