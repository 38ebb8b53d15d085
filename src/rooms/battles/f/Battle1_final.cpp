// Words with Sake after duel 1; its last click leads to the greeting of duel 2.
#include "rooms/battles/f/Battle1_final.hpp"

namespace rooms::battles::f {

Battle1_final::Battle1_final()
    : DialogueScene({
          .background = "battles/battle_fon1.png",
          .speakers = {{"faces/Duziz.png",
                        {"You have a good style, but you're too much \n"
                         "time on the elements."}},
                       {"faces/enemies/1-sake.png",
                        {"How is that possible? I went to the semifinals in the \n"
                         " last time...",
                         "Hopefully we'll play again."}}},
          .steps = {{1, 0}, {0, 0}, {1, 1}},
          .end = {1, 1},
          .next = "battle2",
      }) {}

}  // namespace rooms::battles::f
