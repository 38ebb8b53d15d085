// Opening scene: Duziz, the old player, cannot wait for the tournament.
#include "rooms/Begin.hpp"

namespace rooms {

Begin::Begin()
    : DialogueScene({
          .background = "img/begin.png",
          .speakers = {{"faces/Duziz.png", {"...", "Oh, my back hurts already. I can't wait anymore!"}}},
          .steps = {{0, 0}, {0, 1}},
          .end = {0, 1},
          .next = "begin1",
      }) {}

}  // namespace rooms
