// Words with Gaku after duel 2; its last click leads to the greeting of duel 3.
#include "rooms/battles/f/Battle2_final.hpp"

namespace rooms::battles::f {

Battle2_final::Battle2_final()
    : DialogueScene({
          .background = "battles/battle_fon2.png",
          .speakers = {{"faces/Duziz.png", {"I told you that I understand."}},
                       {"faces/enemies/2-gaku.png",
                        {"What is this style of game? How could you do this? \n"
                         "Even in professional tournaments \n"
                         "do not play so well!",
                         " ...", "I will remember you."}}},
          .steps = {{1, 0}, {0, 0}, {1, 1}, {1, 2}},
          .end = {1, 2},
          .next = "battle3",
      }) {}

}  // namespace rooms::battles::f
