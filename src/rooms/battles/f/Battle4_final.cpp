// Words with Nodo after duel 4; its last click leads to the greeting of duel 5.
#include "rooms/battles/f/Battle4_final.hpp"

namespace rooms::battles::f {

Battle4_final::Battle4_final()
    : DialogueScene({
          .background = "battles/battle_fon4.png",
          .speakers = {{"faces/Duziz.png",
                        {"Thanks for the game.",
                         "Wonderful game. You are amazing. I looking\n"
                         "forward to our next meeting.",
                         "I am glad that even the kids playing it."}},
                       {"faces/enemies/4-nodo.png", {"Thanks... For the... Game... "}}},
          .steps = {{1, 0}, {0, 0}, {0, 1}, {0, 2}},
          .end = {0, 2},
          .next = "battle5",
      }) {}

}  // namespace rooms::battles::f
