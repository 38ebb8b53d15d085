// Words with Osoka after duel 3; its last click leads to the greeting of duel 4.
#include "rooms/battles/f/Battle3_final.hpp"

namespace rooms::battles::f {

Battle3_final::Battle3_final()
    : DialogueScene({
          .background = "battles/battle_fon3.png",
          .speakers = {{"faces/Duziz.png", {"No, it's thanks to you. I hope we'll meet again."}},
                       {"faces/enemies/3-osoka.png", {"Thanks for the game."}}},
          .steps = {{1, 0}, {0, 0}},
          .end = {0, 0},
          .next = "battle4",
      }) {}

}  // namespace rooms::battles::f
