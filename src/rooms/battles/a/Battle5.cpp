// Greeting before duel 5, against Ordok; its last click opens the duel.
#include "rooms/battles/a/Battle5.hpp"

namespace rooms::battles::a {

// Steps alternate Duziz (0) and Ordok (1), and Duziz has the extra line {0, 2}, which `end`
// repeats. `capitals` uses the same pair form; both of its pairs fall within Ordok's two lines.
Battle5::Battle5()
    : DialogueScene({
          .background = "battles/battle_fon5.png",
          .speakers = {{"faces/Duziz.png",
                        {"Wish you good game.",
                         "You come from Lab'rhaga to participate \n"
                         "in the tournament?",
                         "Well, let's try it out."}},
                       {"faces/enemies/5-ordok.png",
                        {"Wish you good game.", "I've been wanting to test my strength!"}}},
          .steps = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}},
          .end = {0, 2},
          .next = "game",
          .battle = "battle5_final",
          .capitals = {{1, 0}, {1, 1}},
      }) {}

}  // namespace rooms::battles::a
