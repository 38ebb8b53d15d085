// Words with Oburu after duel 7; its last click leads to the closing scene.
#include "rooms/battles/f/Battle7_final.hpp"

namespace rooms::battles::f {

// The steps alternate, starting and ending with Duziz (0): four lines for Duziz and three for
// Oburu (1). `end` repeats the last step {0, 3}. `next` is "end", the room table's name for the
// closing scene, not the greeting of another duel.
Battle7_final::Battle7_final()
    : DialogueScene({
          .background = "battles/battle_fon7.png",
          .speakers = {{"faces/Duziz.png",
                        {"Wow! I am very surprised! Where did you learn to\n"
                         " play?",
                         "May I ask your name?", "Henceforth, Oburu, I christen you Korvel god!",
                         "And thank you."}},
                       {"faces/enemies/7-oburu.png",
                        {"All my life I lived in playing Korvel, so \n"
                         "I had a lot of practice.",
                         "Oburu.", "Heh, you're weird ... but thanks for playing."}}},
          .steps = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {0, 3}},
          .end = {0, 3},
          .next = "end",
      }) {}

}  // namespace rooms::battles::f
