// What a program calls to run the kit on SDL: the window, the sound device and the WAV reader, in one step.
#pragma once

namespace kit::backend {

// Installs the SDL window as the kit's back end, our mixer on SDL's sound device as the maker of its
// audio engine (the device opens when the first sound plays) and the WAV reader as its sound decoder.
// Call first, before kit::Lib::create: from here to the frame loop SIGTERM and SIGINT end the program at
// once.
void useSdl();

}  // namespace kit::backend
