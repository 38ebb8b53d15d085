// Small WAV files made on the spot, and an asset library that serves them as sounds and music.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <string>

#include "kit/AssetLibrary.hpp"
#include "kit/media/Sound.hpp"
#include "kit/net/URLRequest.hpp"

namespace testkit {

struct WavShape {
  int rate = 44100;
  int channels = 2;
  int bits = 16;  // 8 and 16 are integer PCM, 32 is float
  int frames = 44100;
};

// A WAV file of the given shape whose every channel carries `wave` (-1 to 1) at each time in seconds.
template <typename Wave>
std::string wavOf(const WavShape& shape, Wave wave) {
  const int bytesPerSample = shape.bits / 8;
  const std::uint32_t dataSize = std::uint32_t(shape.frames * shape.channels * bytesPerSample);
  std::string out;
  auto u32 = [&out](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&out](std::uint16_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
  };
  out += "RIFF";
  u32(36 + dataSize);
  out += "WAVEfmt ";
  u32(16);
  u16(shape.bits == 32 ? 3 : 1);
  u16(std::uint16_t(shape.channels));
  u32(std::uint32_t(shape.rate));
  u32(std::uint32_t(shape.rate * shape.channels * bytesPerSample));
  u16(std::uint16_t(shape.channels * bytesPerSample));
  u16(std::uint16_t(shape.bits));
  out += "data";
  u32(dataSize);
  for (int f = 0; f < shape.frames; ++f) {
    const double v = wave(double(f) / shape.rate);
    for (int c = 0; c < shape.channels; ++c) {
      if (shape.bits == 8) {
        out.push_back(char(std::uint8_t(std::lround(128 + v * 127))));
      } else if (shape.bits == 16) {
        u16(std::uint16_t(std::int16_t(std::lround(v * 32767))));
      } else {
        const float x = float(v);
        std::uint32_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        u32(bits);
      }
    }
  }
  return out;
}

// A sine tone of the given shape as the bytes of a WAV file.
inline std::string wavBytes(const WavShape& shape, double hz = 440, double amplitude = 0.5) {
  return wavOf(shape,
               [hz, amplitude](double t) { return amplitude * std::sin(2 * std::numbers::pi * hz * t); });
}

// A mono IMA ADPCM WAV file of `frames` frames carrying `wave`, in blocks of `blockAlign` bytes (the
// last one cut short when the frames end inside it), encoded as any recorder does it.
template <typename Wave>
std::string imaAdpcmWavOf(int rate, int frames, int blockAlign, Wave wave) {
  static constexpr int kSteps[89] = {
      7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
      31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
      130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
      544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
      2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
      9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
  static constexpr int kIndexMoves[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
  const int perBlock = (blockAlign - 4) * 2 + 1;
  std::string data;
  for (int first = 0; first < frames; first += perBlock) {
    auto sample = [&wave, rate](int f) { return int(std::lround(wave(double(f) / rate) * 32767)); };
    int predicted = sample(first), index = 0;
    data.push_back(char(predicted & 0xFF));
    data.push_back(char((predicted >> 8) & 0xFF));
    data.push_back(char(index));
    data.push_back(0);
    std::uint8_t pending = 0;
    const int last = std::min(frames, first + perBlock);
    for (int f = first + 1; f < last; ++f) {
      int diff = sample(f) - predicted, step = kSteps[index], code = 0;
      if (diff < 0) {
        code = 8;
        diff = -diff;
      }
      int moved = step >> 3;
      for (int bit = 4; bit >= 1; bit >>= 1, step >>= 1)
        if (diff >= step) {
          code |= bit;
          diff -= step;
          moved += step;
        }
      predicted = std::clamp(predicted + (code & 8 ? -moved : moved), -32768, 32767);
      index = std::clamp(index + kIndexMoves[code & 7], 0, 88);
      if ((f - first) % 2 == 1) {
        pending = std::uint8_t(code);
      } else {
        data.push_back(char(pending | code << 4));
      }
    }
    if ((last - first) % 2 == 0) data.push_back(char(pending));
  }
  std::string out = "RIFF";
  auto u32 = [&out](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&out](std::uint16_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
  };
  u32(std::uint32_t(4 + 28 + 8 + 12 + 8 + data.size() + (data.size() & 1)));
  out += "WAVEfmt ";
  u32(20);
  u16(0x11);
  u16(1);
  u32(std::uint32_t(rate));
  u32(std::uint32_t(rate * blockAlign / perBlock));
  u16(std::uint16_t(blockAlign));
  u16(4);
  u16(2);
  u16(std::uint16_t(perBlock));
  out += "fact";
  u32(4);
  u32(std::uint32_t(frames));
  out += "data";
  u32(std::uint32_t(data.size()));
  out += data;
  if (data.size() & 1) out.push_back('\0');
  return out;
}

// `dataBytes` bytes of silence with the header of `shape` (its frame count is ignored): files of many
// megabytes, made without working out a tone for each sample.
inline std::string silentWavBytes(const WavShape& shape, std::uint32_t dataBytes) {
  std::string out = wavBytes({shape.rate, shape.channels, shape.bits, 0});
  auto setU32 = [&out](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + std::size_t(i)] = char((v >> (8 * i)) & 0xFF);
  };
  setU32(4, 36 + dataBytes);
  setU32(40, dataBytes);
  out.append(dataBytes, shape.bits == 8 ? '\x80' : '\0');
  return out;
}

// The chunks of a file made by wavBytes, "fmt " and "data" with their headers, and the RIFF length put
// right for whatever `chunks` holds: to build files whose chunks come in another order or with others
// between them.
inline std::string wavFmtChunk(const std::string& wav) { return wav.substr(12, 24); }
inline std::string wavDataChunk(const std::string& wav) { return wav.substr(36); }
inline std::string riffWave(const std::string& chunks) {
  const auto length = std::uint32_t(4 + chunks.size());
  std::string out = "RIFF";
  for (int i = 0; i < 4; ++i) out.push_back(char((length >> (8 * i)) & 0xFF));
  return out + "WAVE" + chunks;
}

// Little-endian numbers as bytes.
inline std::string le16(std::uint16_t v) { return {char(v & 0xFF), char(v >> 8)}; }
inline std::string le32(std::uint32_t v) {
  return le16(std::uint16_t(v & 0xFFFF)) + le16(std::uint16_t(v >> 16));
}

// A chunk: its name, its length and its body, with the pad byte an odd length takes.
inline std::string wavChunk(const std::string& name, const std::string& body) {
  return name + le32(std::uint32_t(body.size())) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}

// The body of a format chunk of any coding: `extension`, when given, follows its size.
inline std::string wavFormatBody(std::uint16_t tag, int channels, int rate, int blockBytes, int bits,
                                 const std::optional<std::string>& extension = std::nullopt) {
  std::string body = le16(tag) + le16(std::uint16_t(channels)) + le32(std::uint32_t(rate)) +
                     le32(std::uint32_t(rate * blockBytes)) + le16(std::uint16_t(blockBytes)) +
                     le16(std::uint16_t(bits));
  if (extension) body += le16(std::uint16_t(extension->size())) + *extension;
  return body;
}

// A WAV file of a format chunk's body and the samples' bytes as they are given, however odd.
inline std::string wavWith(const std::string& formatBody, const std::string& data) {
  return riffWave(wavChunk("fmt ", formatBody) + wavChunk("data", data));
}

// Serves files by identifier: as a sound, as music (streamed), or as something that is no sound.
class SoundShelf : public kit::AssetLibrary {
 public:
  enum class Kind { Sound, Music, Other };

  void put(const std::string& id, const std::string& path, Kind kind = Kind::Sound) {
    entries_[id] = {path, kind};
  }

  bool exists(const std::string& id, std::optional<kit::AssetType> type) override {
    const auto it = entries_.find(id);
    if (it == entries_.end()) return false;
    if (!type || *type == kit::AssetType::BINARY) return true;
    const bool sound = *type == kit::AssetType::SOUND || *type == kit::AssetType::MUSIC;
    return sound && it->second.kind != Kind::Other;
  }
  bool isLocal(const std::string&, std::optional<kit::AssetType>) override { return true; }
  std::shared_ptr<kit::media::Sound> getSound(const std::string& id) override {
    const Entry& e = entries_.at(id);
    return loaded(
        std::make_shared<kit::media::Sound>(kit::net::URLRequest(e.path), nullptr, e.kind == Kind::Music));
  }
  std::shared_ptr<kit::media::Sound> getMusic(const std::string& id) override {
    return loaded(
        std::make_shared<kit::media::Sound>(kit::net::URLRequest(entries_.at(id).path), nullptr, true));
  }

 private:
  struct Entry {
    std::string path;
    Kind kind;
  };
  static std::shared_ptr<kit::media::Sound> loaded(std::shared_ptr<kit::media::Sound> sound) {
    return sound->loaded() ? sound : nullptr;
  }
  std::map<std::string, Entry> entries_;
};

}  // namespace testkit
