// Synthesised sounds of the game: the looping theme and the dialogue click, written as 16-bit PCM WAV.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ag {

constexpr int kSampleRate = 44100;

struct Pcm {
  int channels = 1;
  std::vector<std::int16_t> samples;  // interleaved
};

// The theme: a whole number of bars, rendered circularly so its last sample runs on into its first.
Pcm makeTheme();
// A short, soft tick for each new dialogue line.
Pcm makeDialogClick();

std::vector<std::uint8_t> encodeWav(const Pcm& pcm);

}  // namespace ag
