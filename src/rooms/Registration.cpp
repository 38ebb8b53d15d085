// Duziz signs up for the tournament and is sent to the first opponent.
#include "rooms/Registration.hpp"

namespace rooms {

Registration::Registration()
    : DialogueScene({
          .background = "img/registration.png",
          .speakers = {{"faces/Duziz.png", {"...", "Huh, it will be interesting.."}},
                       {"faces/registrator.png", {"Come to the first opponent, please."}}},
          .steps = {{0, 0}, {0, 1}, {1, 0}},
          .end = {1, 0},
          .next = "battle1",
      }) {}

}  // namespace rooms
