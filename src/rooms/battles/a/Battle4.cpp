// Greeting before duel 4, against Nodo; its last click opens the duel.
#include "rooms/battles/a/Battle4.hpp"

namespace rooms::battles::a {

// Steps are (speaker, line) pairs. Duziz speaks first, then Nodo twice in a row ({1, 0}, {1, 1}),
// and Duziz closes with {0, 1}, which `end` repeats. Nodo's second line carries its own breaks, so
// it shows on three rows.
Battle4::Battle4()
    : DialogueScene({
          .background = "battles/battle_fon4.png",
          .speakers = {{"faces/Duziz.png", {"Wish you good game.", "I wasn`t going to give up, let's play!"}},
                       {"faces/enemies/4-nodo.png",
                        {"Wish you good game.",
                         "Though I look small, you should not give in to\n"
                         " me! Two have already paid for \n"
                         "the self-confidence!"}}},
          .steps = {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
          .end = {0, 1},
          .next = "game",
          .battle = "battle4_final",
      }) {}

}  // namespace rooms::battles::a
