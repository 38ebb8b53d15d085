// Closing scene: Duziz looks back on the tournament and ahead to one last adventure.
#include "rooms/End.hpp"

namespace rooms {

End::End()
    : DialogueScene({
          .background = "img/final_act.png",
          .speakers = {{"faces/Duziz.png",
                        {"\xD0\x9A"
                         "What a wonderful generation is coming...",
                         "I'm too old for this, though handed my\n"
                         "duties in my old age.",
                         "Ah, yes! In the south, someone saw a \n"
                         "flying whale. One hundred years have not seen them.",
                         "Time for the last adventure, huh?"}}},
          .steps = {{0, 0}, {0, 1}, {0, 2}, {0, 3}},
          .end = {0, 3},
          .next = "credits",
      }) {}

}  // namespace rooms
