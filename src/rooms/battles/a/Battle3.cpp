// Greeting before duel 3, against Osoka; its last click opens the duel.
#include "rooms/battles/a/Battle3.hpp"

namespace rooms::battles::a {

// Each step pair fits (speaker, line): 0 is the Duziz face, 1 Osoka, and the line indexes that
// speaker's list. The eight steps walk all four lines of each; `end` repeats the last step. `next`
// and `battle` are names in the room table.
Battle3::Battle3()
    : DialogueScene({
          .background = "battles/battle_fon3.png",
          .speakers = {{"faces/Duziz.png",
                        {"Wish you good game.", "So even such a noble girls are playing?",
                         "It is easy to understand.", "I'm flattered, let's begin."}},
                       {"faces/enemies/3-osoka.png",
                        {"Wish you good game.", "Noble? How did you know?", "...",
                         "Yes, I have been playing since my childhood.\n"
                         "My grandfather constantly played it, so I did."}}},
          .steps = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {1, 3}, {0, 3}},
          .end = {0, 3},
          .next = "game",
          .battle = "battle3_final",
      }) {}

}  // namespace rooms::battles::a
