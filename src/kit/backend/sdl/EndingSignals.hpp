// SIGTERM and SIGINT, which ask the program to end, from its first moment to its last.
#pragma once

#include <array>
#include <csignal>

namespace kit::backend {

inline constexpr std::array<int, 2> kEndingSignals{SIGTERM, SIGINT};

// Whether the program takes `signal`: TERM always; INT (and in the error box's process HUP) unless it is
// ignored, as a launcher leaves INT for a background job (`korvel &`), whose terminal's Ctrl-C is then not
// the game's, or nohup HUP. The program never ignores one itself, so an ignored one is the launcher's
// choice; QUIT it leaves alone altogether.
bool takesSignal(int signal);

// From here on TERM and INT end the program at once, as they do a program that never caught them (TERM even
// where the launcher had it ignored), and SDL is kept from catching them itself; one already deferred ends
// the program here. For the start, where nothing is worth finishing, and for the end.
void endOnSignals();

// From here on TERM and INT are deferred to the frame loop, which closes the game and then ends by them. A
// second one while the first is still deferred (a long frame, a close that hangs) ends the program at once.
void deferSignals();

// The signal that asked the program to end, else 0. Safe in a signal handler, as is `deferSignal`, which
// ends the program at once when one was deferred already.
int deferredSignal();
void deferSignal(int signal);

// Ends the program by `signal` as if it had never been caught, so that its sender sees it worked.
[[noreturn]] void endBy(int signal);

}  // namespace kit::backend
