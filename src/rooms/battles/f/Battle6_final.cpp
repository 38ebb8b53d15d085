// Words with Kyoske after duel 6; its last click leads to the greeting of duel 7.
#include "rooms/battles/f/Battle6_final.hpp"

namespace rooms::battles::f {

Battle6_final::Battle6_final()
    : DialogueScene({
          .background = "battles/battle_fon6.png",
          .speakers = {{"faces/Duziz.png",
                        {"You were so close .. You really would benefit all, \n"
                         "if I was not here."}},
                       {"faces/enemies/6-kyoske.png",
                        {"This is just the comforting words of the victorious,\n"
                         " I do not need them. I will train even\n"
                         " harder."}}},
          .steps = {{0, 0}, {1, 0}},
          .end = {1, 0},
          .next = "battle7",
      }) {}

}  // namespace rooms::battles::f
