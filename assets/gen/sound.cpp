// Sound synthesis: a small tracker-style renderer with a few voices, everything in deterministic arithmetic.
#include "sound.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace ag {
namespace {

constexpr double kPi = 3.14159265358979323846;

// 105 beats per minute gives a whole number of samples per beat (25200), so bar lines never drift.
constexpr int kSamplesPerBeat = kSampleRate * 60 / 105;
constexpr int kSamplesPerEighth = kSamplesPerBeat / 2;
constexpr int kBars = 16;
constexpr int kLoopSamples = kBars * 4 * kSamplesPerBeat;

double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Stereo buffer that wraps: whatever rings past the loop's end sounds again at its start, as it will when
// the game restarts the theme.
struct Loop {
  std::vector<double> l, r;
  Loop() : l(kLoopSamples, 0.0), r(kLoopSamples, 0.0) {}
  void add(long pos, double v, double pan) {  // pan -1 (left) .. 1 (right)
    std::size_t i = std::size_t(((pos % kLoopSamples) + kLoopSamples) % kLoopSamples);
    l[i] += v * std::sqrt(0.5 * (1.0 - pan));
    r[i] += v * std::sqrt(0.5 * (1.0 + pan));
  }
};

class Noise {
 public:
  explicit Noise(std::uint32_t seed) : s_(seed) {}
  double next() {
    s_ = s_ * 1664525u + 1013904223u;
    return double(s_ >> 8) / 8388608.0 - 1.0;
  }

 private:
  std::uint32_t s_;
};

struct Note {
  int start;   // eighths from the loop start
  int length;  // eighths
  int midi;
};

// Attack/decay/sustain with a release tail after the written length.
double envelope(double t, double held, double attack, double decay, double sustain, double release) {
  double level;
  if (t < attack)
    level = t / attack;
  else if (t < attack + decay)
    level = 1.0 - (1.0 - sustain) * (t - attack) / decay;
  else
    level = sustain;
  if (t > held) level *= std::max(0.0, 1.0 - (t - held) / release);
  return level;
}

void leadNote(Loop& out, const Note& n, double gain) {
  double hz = midiHz(n.midi), held = n.length * kSamplesPerEighth / double(kSampleRate) - 0.02;
  double release = 0.12, total = held + release;
  double phase = 0.0, lp = 0.0;
  long start = long(n.start) * kSamplesPerEighth;
  for (int i = 0; i < int(total * kSampleRate); ++i) {
    double t = double(i) / kSampleRate;
    // Gentle vibrato that only arrives on held notes, like a singer's.
    double vib = 1.0 + 0.004 * std::sin(2 * kPi * 5.2 * t) * std::min(1.0, std::max(0.0, (t - 0.18) * 4));
    phase += hz * vib / kSampleRate;
    phase -= std::floor(phase);
    double tri = 4.0 * std::fabs(phase - 0.5) - 1.0;
    double pulse = phase < 0.3 ? 1.0 : -1.0;
    double raw = 0.75 * tri + 0.25 * pulse;
    lp += (raw - lp) * 0.22;  // takes the edge off the pulse
    double v = lp * envelope(t, held, 0.012, 0.15, 0.65, release) * gain;
    out.add(start + i, v, 0.12);
  }
}

void bassNote(Loop& out, const Note& n, double gain) {
  double hz = midiHz(n.midi), held = n.length * kSamplesPerEighth / double(kSampleRate) - 0.03;
  double release = 0.07, total = held + release;
  double phase = 0.0;
  long start = long(n.start) * kSamplesPerEighth;
  for (int i = 0; i < int(total * kSampleRate); ++i) {
    double t = double(i) / kSampleRate;
    phase += hz / kSampleRate;
    phase -= std::floor(phase);
    double tri = 4.0 * std::fabs(phase - 0.5) - 1.0;
    double sine = std::sin(2 * kPi * phase);
    double v = (0.6 * sine + 0.4 * tri) * envelope(t, held, 0.006, 0.2, 0.75, release) * gain;
    out.add(start + i, v, -0.05);
  }
}

// Plucked string (Karplus-Strong) for the arpeggios: warm and it decays by itself.
void pluck(Loop& out, long start, int midi, double gain, double pan, std::uint32_t seed) {
  int period = std::max(2, int(std::lround(kSampleRate / midiHz(midi))));
  std::vector<double> ring(std::size_t(period), 0.0);
  Noise noise(seed);
  double prevBurst = 0.0;
  for (auto& s : ring) {
    double b = noise.next();
    s = 0.5 * (b + prevBurst);  // a softer excitation than raw noise
    prevBurst = b;
  }
  // The string's rest position is zero: an excitation with an offset would ring on as DC.
  double mean = 0.0;
  for (double v : ring) mean += v;
  mean /= double(ring.size());
  for (auto& v : ring) v -= mean;
  int length = int(0.9 * kSampleRate);
  std::size_t idx = 0;
  for (int i = 0; i < length; ++i) {
    std::size_t nxt = (idx + 1) % ring.size();
    double v = ring[idx];
    ring[idx] = 0.996 * 0.5 * (ring[idx] + ring[nxt]);
    idx = nxt;
    double fade = i > length - 2000 ? double(length - i) / 2000.0 : 1.0;
    double attack = std::min(1.0, i / 60.0);
    out.add(start + i, v * gain * fade * attack, pan);
  }
}

void padChord(Loop& out, long start, long length, const std::vector<int>& notes, double gain) {
  double attack = 0.25, release = 0.35;
  double held = double(length) / kSampleRate - 0.05;
  int total = int((held + release) * kSampleRate);
  int k = 0;
  for (int m : notes) {
    double hz = midiHz(m);
    for (int voice = 0; voice < 2; ++voice) {
      double detune = voice == 0 ? 0.998 : 1.002;
      double pan = (voice == 0 ? -0.5 : 0.5) * (k % 2 ? -1 : 1);
      for (int i = 0; i < total; ++i) {
        double t = double(i) / kSampleRate;
        double ph = 2 * kPi * hz * detune * t;
        double v = std::sin(ph) + 0.3 * std::sin(2 * ph) + 0.1 * std::sin(3 * ph);
        out.add(start + i, v * envelope(t, held, attack, 0.4, 0.8, release) * gain, pan);
      }
    }
    ++k;
  }
}

void kick(Loop& out, long start, double gain) {
  double phase = 0.0;
  for (int i = 0; i < int(0.32 * kSampleRate); ++i) {
    double t = double(i) / kSampleRate;
    double hz = 48.0 + 90.0 * std::exp(-t * 30.0);
    phase += hz / kSampleRate;
    double v = std::sin(2 * kPi * phase) * std::exp(-t * 11.0) * std::min(1.0, i / 40.0);
    out.add(start + i, v * gain, 0.0);
  }
}

void snare(Loop& out, long start, double gain, std::uint32_t seed) {
  Noise noise(seed);
  double lp = 0.0, lp2 = 0.0;
  for (int i = 0; i < int(0.22 * kSampleRate); ++i) {
    double t = double(i) / kSampleRate;
    double n = noise.next();
    lp += (n - lp) * 0.45;
    lp2 += (lp - lp2) * 0.08;
    double band = lp - lp2;  // a brushed band of noise, no harsh top
    double tone = std::sin(2 * kPi * 185.0 * t) * std::exp(-t * 28.0);
    double v = (0.8 * band * std::exp(-t * 17.0) + 0.35 * tone) * std::min(1.0, i / 30.0);
    out.add(start + i, v * gain, 0.08);
  }
}

void hat(Loop& out, long start, double gain, double decay, std::uint32_t seed) {
  Noise noise(seed);
  double prev = 0.0, lp = 0.0;
  for (int i = 0; i < int(decay * 6 * kSampleRate); ++i) {
    double t = double(i) / kSampleRate;
    double n = noise.next();
    double hp = n - prev;
    prev = n;
    lp += (hp - lp) * 0.6;
    double v = lp * std::exp(-t / decay) * std::min(1.0, i / 20.0);
    out.add(start + i, v * gain, 0.3);
  }
}

struct Chord {
  int root;  // bass MIDI note
  std::vector<int> tones;
};

// A minor, folk-like: the first half states the tune, the second answers it and turns back home.
const Chord kChords[kBars] = {
    {45, {57, 60, 64}}, {41, {57, 60, 65}}, {48, {55, 60, 64}}, {43, {55, 59, 62}},
    {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {55, 59, 62}}, {40, {56, 59, 64}},
    {41, {57, 60, 65}}, {43, {55, 59, 62}}, {40, {55, 59, 64}}, {45, {57, 60, 64}},
    {38, {57, 62, 65}}, {43, {55, 59, 62}}, {48, {55, 60, 64}}, {40, {56, 59, 64}},
};

std::vector<Note> melody() {
  // (bar, eighth in bar, length in eighths, note)
  struct M {
    int bar, at, len, midi;
  };
  const M tune[] = {
      {0, 0, 2, 69},  {0, 2, 2, 72},  {0, 4, 3, 76},  {0, 7, 1, 74},  {1, 0, 3, 72},  {1, 3, 1, 69},
      {1, 4, 2, 72},  {1, 6, 2, 77},  {2, 0, 2, 76},  {2, 2, 2, 79},  {2, 4, 2, 76},  {2, 6, 2, 72},
      {3, 0, 4, 74},  {3, 4, 2, 71},  {3, 6, 2, 67},  {4, 0, 2, 69},  {4, 2, 2, 72},  {4, 4, 2, 76},
      {4, 6, 2, 81},  {5, 0, 2, 79},  {5, 2, 2, 77},  {5, 4, 2, 76},  {5, 6, 2, 72},  {6, 0, 3, 74},
      {6, 3, 1, 76},  {6, 4, 2, 74},  {6, 6, 2, 71},  {7, 0, 2, 71},  {7, 2, 2, 68},  {7, 4, 4, 64},
      {8, 0, 3, 81},  {8, 3, 1, 79},  {8, 4, 2, 77},  {8, 6, 2, 76},  {9, 0, 3, 74},  {9, 3, 1, 76},
      {9, 4, 4, 79},  {10, 0, 2, 76}, {10, 2, 2, 71}, {10, 4, 2, 76}, {10, 6, 2, 79}, {11, 0, 6, 81},
      {12, 0, 2, 77}, {12, 2, 2, 76}, {12, 4, 2, 74}, {12, 6, 2, 69}, {13, 0, 2, 71}, {13, 2, 2, 74},
      {13, 4, 2, 79}, {13, 6, 2, 77}, {14, 0, 3, 76}, {14, 3, 1, 74}, {14, 4, 2, 72}, {14, 6, 2, 76},
      {15, 0, 4, 71}, {15, 4, 2, 68}, {15, 6, 2, 71},
  };
  std::vector<Note> notes;
  for (const M& m : tune) notes.push_back({m.bar * 8 + m.at, m.len, m.midi});
  return notes;
}

Pcm toPcm(Loop loop, double peakTarget) {
  // Removing the mean keeps the waveform centred; a constant shift leaves the loop seamless.
  for (auto* ch : {&loop.l, &loop.r}) {
    double mean = 0.0;
    for (double v : *ch) mean += v;
    mean /= double(ch->size());
    for (double& v : *ch) v -= mean;
  }
  double peak = 1e-9;
  for (std::size_t i = 0; i < loop.l.size(); ++i)
    peak = std::max({peak, std::fabs(loop.l[i]), std::fabs(loop.r[i])});
  double scale = peakTarget / peak;
  Pcm pcm;
  pcm.channels = 2;
  pcm.samples.reserve(loop.l.size() * 2);
  for (std::size_t i = 0; i < loop.l.size(); ++i) {
    pcm.samples.push_back(std::int16_t(std::lround(loop.l[i] * scale * 32767.0)));
    pcm.samples.push_back(std::int16_t(std::lround(loop.r[i] * scale * 32767.0)));
  }
  return pcm;
}

}  // namespace

Pcm makeTheme() {
  Loop dry;
  for (const Note& n : melody()) leadNote(dry, n, 0.30);

  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& c = kChords[bar];
    int e = bar * 8;
    // Bass: root, a push on the "and", the fifth, then the octave to lead into the next bar.
    bassNote(dry, {e, 3, c.root}, 0.42);
    bassNote(dry, {e + 3, 1, c.root}, 0.30);
    bassNote(dry, {e + 4, 2, c.root + 7}, 0.36);
    bassNote(dry, {e + 6, 2, c.root + 12}, 0.30);

    padChord(dry, long(e) * kSamplesPerEighth, 8L * kSamplesPerEighth, c.tones, 0.030);

    // Arpeggio on sixteenths in the answering half and on eighths in the first, for some lift.
    bool busy = bar >= 8;
    int steps = busy ? 16 : 8;
    long stepLen = 8L * kSamplesPerEighth / steps;
    for (int s = 0; s < steps; ++s) {
      static const int order[] = {0, 1, 2, 1};
      int tone = c.tones[std::size_t(order[s % 4])] + 12;
      double g = (s % 4 == 0 ? 0.16 : 0.11) * (busy ? 0.8 : 1.0);
      pluck(dry, long(e) * kSamplesPerEighth + s * stepLen, tone, g, s % 2 ? 0.45 : -0.45,
            std::uint32_t(bar * 131 + s * 7 + 1));
    }

    // Drums: kick on one and three, brushed snare on two and four, hats on the eighths.
    long barStart = long(bar) * 4 * kSamplesPerBeat;
    kick(dry, barStart, 0.55);
    kick(dry, barStart + 2L * kSamplesPerBeat, 0.5);
    if (bar % 2 == 1) kick(dry, barStart + 5L * kSamplesPerEighth, 0.32);
    snare(dry, barStart + kSamplesPerBeat, 0.30, std::uint32_t(7 + bar));
    snare(dry, barStart + 3L * kSamplesPerBeat, 0.30, std::uint32_t(91 + bar));
    for (int h = 0; h < 8; ++h) {
      bool open = (bar % 4 == 3) && h == 7;
      hat(dry, barStart + h * kSamplesPerEighth, h % 2 ? 0.07 : 0.10, open ? 0.09 : 0.025,
          std::uint32_t(1000 + bar * 8 + h));
    }
    if (bar == kBars - 1) {
      // A little fill that hands back to the top of the loop.
      for (int f = 0; f < 3; ++f)
        snare(dry, barStart + (13 + f) * (kSamplesPerEighth / 2), 0.14 + 0.05 * f, std::uint32_t(500 + f));
    }
  }

  // A soft ping-pong echo, taken circularly so the tail of the last bar lands on the first.
  Loop wet = dry;
  const long delay = 3L * kSamplesPerEighth;
  const double taps[] = {0.22, 0.12, 0.06};
  for (int k = 0; k < 3; ++k) {
    long d = delay * (k + 1);
    for (long i = 0; i < kLoopSamples; ++i) {
      long src = ((i - d) % kLoopSamples + kLoopSamples) % kLoopSamples;
      double mono = 0.5 * (dry.l[std::size_t(src)] + dry.r[std::size_t(src)]);
      if (k % 2 == 0)
        wet.r[std::size_t(i)] += mono * taps[k];
      else
        wet.l[std::size_t(i)] += mono * taps[k];
    }
  }
  return toPcm(wet, 0.80);
}

Pcm makeDialogClick() {
  const int length = int(0.085 * kSampleRate);
  std::vector<double> v(std::size_t(length), 0.0);
  Noise noise(42);
  double phase = 0.0, lp = 0.0;
  for (int i = 0; i < length; ++i) {
    double t = double(i) / kSampleRate;
    double hz = 900.0 + 700.0 * std::exp(-t * 60.0);
    phase += hz / kSampleRate;
    lp += (noise.next() - lp) * 0.3;
    double body = std::sin(2 * kPi * phase) * std::exp(-t * 55.0);
    double tick = lp * std::exp(-t * 400.0) * 0.5;
    // Raised-cosine fade in and out: the click itself must not click.
    double in = std::min(1.0, t / 0.0015);
    double out = i > length - 400 ? 0.5 - 0.5 * std::cos(kPi * (length - i) / 400.0) : 1.0;
    v[std::size_t(i)] = (body + tick) * in * out;
  }
  double peak = 1e-9;
  for (double s : v) peak = std::max(peak, std::fabs(s));
  Pcm pcm;
  pcm.channels = 1;
  for (double s : v) pcm.samples.push_back(std::int16_t(std::lround(s / peak * 0.45 * 32767.0)));
  return pcm;
}

std::vector<std::uint8_t> encodeWav(const Pcm& pcm) {
  std::vector<std::uint8_t> out;
  out.reserve(44 + pcm.samples.size() * 2);
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(t[i]));
  };
  std::uint32_t dataBytes = std::uint32_t(pcm.samples.size() * 2);
  tag("RIFF");
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(std::uint16_t(pcm.channels));
  u32(kSampleRate);
  u32(std::uint32_t(kSampleRate * pcm.channels * 2));
  u16(std::uint16_t(pcm.channels * 2));
  u16(16);
  tag("data");
  u32(dataBytes);
  for (std::int16_t s : pcm.samples) u16(std::uint16_t(s));
  return out;
}

}  // namespace ag
