// Greeting before duel 1, against Sake; its last click opens the duel.
#include "rooms/battles/a/Battle1.hpp"

namespace rooms::battles::a {

Battle1::Battle1()
    : DialogueScene({
          .background = "battles/battle_fon1.png",
          .speakers = {{"faces/Duziz.png", {"Wish you good game.", "You can say so. Let's get started."}},
                       {"faces/enemies/1-sake.png",
                        {"Wish you good game.", "I did not see you here, are you beginner?"}}},
          .steps = {{1, 0}, {0, 0}, {1, 1}, {0, 1}},
          .end = {0, 1},
          .next = "game",
          .battle = "battle1_final",
      }) {}

}  // namespace rooms::battles::a
