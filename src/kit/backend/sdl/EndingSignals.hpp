// SIGTERM and SIGINT, which ask the program to end, from its first moment to its last.
#pragma once

#include <array>
#include <csignal>

namespace kit::backend {

inline constexpr std::array<int, 2> kEndingSignals{SIGTERM, SIGINT};

// From here on TERM and INT end the program at once, as they do a program that never caught them (even
// where the parent had them ignored), and SDL is kept from catching them itself; one already deferred ends
// the program here. For the start, where nothing is worth finishing, and for the end.
void endOnSignals();

// From here on TERM and INT are deferred to the frame loop, which closes the game and then ends by them.
void deferSignals();

// The signal that asked the program to end, else 0. Safe in a signal handler, as is `deferSignal`.
int deferredSignal();
void deferSignal(int signal);

// Ends the program by `signal` as if it had never been caught, so that its sender sees it worked.
[[noreturn]] void endBy(int signal);

}  // namespace kit::backend
