// Small WAV files made on the spot, and an asset library that serves them as sounds and music.
#pragma once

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
