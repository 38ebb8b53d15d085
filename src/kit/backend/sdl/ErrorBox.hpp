// The system message box for an error that ended the program, shown so that it never outlives the program
// and holds nothing of it.
#pragma once

#include <string>

namespace kit::backend {

// Shows `text` in a box captioned "Error", from a fresh start of the program's own executable that holds
// none of its descriptors, and waits for the player to close it; true when they did, false when no box
// could be shown. SIGTERM or SIGINT while it is up ends the box and then the program by that signal, one
// deferred before (deferredSignal) ends the program with no box, and the box goes too when the program is
// killed outright. Call it with the sound stopped and no display connection of the program's own open: the
// box makes its own.
bool showErrorBox(const std::string& text);

}  // namespace kit::backend
