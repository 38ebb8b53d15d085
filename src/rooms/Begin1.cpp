// Two boys argue over the strongest Korvel player while Duziz listens.
#include "rooms/Begin1.hpp"

namespace rooms {

// Every step's first number is below the three speakers and its second below that speaker's count
// of lines, and `end` repeats the last step; "\n" inside a line breaks it.
Begin1::Begin1()
    : DialogueScene({
          .background = "img/begin1.png",
          .speakers = {{"faces/little_boy2.png",
                        {"...yeah, say that he is the \n"
                         "the strongest Korvel plater.",
                         "Yes, he probably already died a long time ago, but..."}},
                       {"faces/little_boy.png",
                        {"Hold it! The one who created\n"
                         "the game have to be a thousand times stronger!"}},
                       {"faces/Duziz.png", {"Woah, i will have to take part in it."}}},
          .steps = {{0, 0}, {1, 0}, {0, 1}, {2, 0}},
          .end = {2, 0},
          .next = "registration",
      }) {}

}  // namespace rooms
