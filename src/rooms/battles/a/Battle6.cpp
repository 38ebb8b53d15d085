// Greeting before duel 6, against Kyoske; its last click opens the duel.
#include "rooms/battles/a/Battle6.hpp"

namespace rooms::battles::a {

// Kyoske (1) speaks three lines in a row, {1, 0} to {1, 2}, before Duziz answers with {0, 1}.
// Kyoske then closes with {1, 3}, so `end` here names speaker 1, not speaker 0 as in most of the
// greetings.
Battle6::Battle6()
    : DialogueScene({
          .background = "battles/battle_fon6.png",
          .speakers = {{"faces/Duziz.png", {"Wish you good game.", "Giving up already?"}},
                       {"faces/enemies/6-kyoske.png",
                        {"Wish you good game...", "You are fantastic. I saw your games.",
                         "Even though I put all my money that i won, \n"
                         "but now I'm not so sure.",
                         "No, I will try my best."}}},
          .steps = {{0, 0}, {1, 0}, {1, 1}, {1, 2}, {0, 1}, {1, 3}},
          .end = {1, 3},
          .next = "game",
          .battle = "battle6_final",
      }) {}

}  // namespace rooms::battles::a
