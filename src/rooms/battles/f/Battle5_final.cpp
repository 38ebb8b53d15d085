// Words with Ordok after duel 5; its last click leads to the greeting of duel 6.
#include "rooms/battles/f/Battle5_final.hpp"

namespace rooms::battles::f {

Battle5_final::Battle5_final()
    : DialogueScene({
          .background = "battles/battle_fon5.png",
          .speakers = {{"faces/Duziz.png",
                        {"It is not important, but you also wonderfully played.", "And thank you."}},
                       {"faces/enemies/5-ordok.png",
                        {"Huh! You're a genius, what's your name?", "THANKS FOR THE GAME!!"}}},
          .steps = {{1, 0}, {0, 0}, {1, 1}, {0, 1}},
          .end = {0, 1},
          .next = "battle6",
          .capitals = {{1, 0}},
      }) {}

}  // namespace rooms::battles::f
