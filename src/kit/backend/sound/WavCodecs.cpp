// Integer PCM, floats, A-law, µ-law, IMA and MS ADPCM, each to stereo floats.
#include "kit/backend/sound/WavCodecs.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numbers>

namespace kit::backend {

namespace {

constexpr int kMaxChannels = WavFormat::kMaxChannels;

std::uint16_t le16(const std::uint8_t* at) { return std::uint16_t(at[0] | at[1] << 8); }
std::int16_t le16s(const std::uint8_t* at) { return std::int16_t(le16(at)); }
std::int32_t le32s(const std::uint8_t* at) {
  return std::int32_t(std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 |
                      std::uint32_t(at[3]) << 24);
}

// A 16-bit sample as a float, exactly.
float fromInt16(int sample) { return float(sample) * (1.0f / 32768); }

// Where more than two channels go. Each takes its usual place for its count (the WAVE order: front left,
// front right, then centre and low frequency, then back and side pairs; four are the front and back
// pairs, five have no low-frequency channel, seven a back centre): a left one feeds the left side, a right
// one the right, a centre or low-frequency one both sides at 1/√2. Each side's gains are then scaled to add
// up to 1, so that no mix of full-scale channels can clip.
struct Downmix {
  std::array<float, kMaxChannels> left{};
  std::array<float, kMaxChannels> right{};

  explicit Downmix(int channels) {
    // L, R, or C for both.
    static constexpr const char* kPlaces[kMaxChannels + 1] = {"",      "",       "",        "LRC",     "LRLR",
                                                              "LRCLR", "LRCCLR", "LRCCCLR", "LRCCLRLR"};
    if (channels < 3) return;
    const char* places = kPlaces[channels];
    double sumLeft = 0, sumRight = 0;
    std::array<double, kMaxChannels> l{}, r{};
    for (int c = 0; c < channels; ++c) {
      l[std::size_t(c)] = places[c] == 'L' ? 1 : places[c] == 'C' ? std::numbers::sqrt2 / 2 : 0;
      r[std::size_t(c)] = places[c] == 'R' ? 1 : places[c] == 'C' ? std::numbers::sqrt2 / 2 : 0;
      sumLeft += l[std::size_t(c)];
      sumRight += r[std::size_t(c)];
    }
    for (std::size_t c = 0; c < std::size_t(channels); ++c) {
      left[c] = float(l[c] / sumLeft);
      right[c] = float(r[c] / sumRight);
    }
  }

  void frame(const float* in, int channels, float* out) const {
    float l = 0, r = 0;
    for (std::size_t c = 0; c < std::size_t(channels); ++c) {
      l += left[c] * in[c];
      r += right[c] * in[c];
    }
    out[0] = l;
    out[1] = r;
  }
};

// Floats in the file may be anything: NaN is silence, and past full scale (infinity included) is full
// scale, which also keeps the resampler's sums finite.
float bounded(double v) { return std::isnan(v) ? 0.0f : float(std::clamp(v, -1.0, 1.0)); }

// The classic expansions of G.711 to 16 bits.
constexpr std::int16_t muLaw(std::uint8_t code) {
  const int u = ~code & 0xFF;
  const int magnitude = ((((u & 0x0F) << 3) + 0x84) << ((u & 0x70) >> 4)) - 0x84;
  return std::int16_t(u & 0x80 ? -magnitude : magnitude);
}
constexpr std::int16_t aLaw(std::uint8_t code) {
  const int a = code ^ 0x55;
  const int segment = (a & 0x70) >> 4;
  int magnitude = (a & 0x0F) << 4;
  if (segment == 0) {
    magnitude += 8;
  } else {
    magnitude = (magnitude + 0x108) << (segment - 1);
  }
  return std::int16_t(a & 0x80 ? magnitude : -magnitude);
}
template <std::int16_t (*expand)(std::uint8_t)>
constexpr std::array<float, 256> lawTable() {
  std::array<float, 256> table{};
  for (int i = 0; i < 256; ++i) table[std::size_t(i)] = float(expand(std::uint8_t(i))) * (1.0f / 32768);
  return table;
}
constexpr std::array<float, 256> kMuLaw = lawTable<muLaw>();
constexpr std::array<float, 256> kALaw = lawTable<aLaw>();

// One sample of a coding as a float: up to 24 bits exactly, 32 bits to the nearest float.
template <WavCoding coding>
float sampleAt(const std::uint8_t* at) {
  if constexpr (coding == WavCoding::Unsigned8) {
    return float(at[0]) * (1.0f / 128) - 1.0f;
  } else if constexpr (coding == WavCoding::Signed16) {
    return fromInt16(le16s(at));
  } else if constexpr (coding == WavCoding::Signed24) {
    const auto word =
        std::int32_t(std::uint32_t(at[0]) << 8 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 24);
    return float(word) * (1.0f / 2147483648.0f);
  } else if constexpr (coding == WavCoding::Signed32) {
    return float(le32s(at)) * (1.0f / 2147483648.0f);
  } else if constexpr (coding == WavCoding::Float32) {
    return bounded(std::bit_cast<float>(std::uint32_t(le32s(at))));
  } else if constexpr (coding == WavCoding::Float64) {
    return bounded(std::bit_cast<double>(std::uint64_t(std::uint32_t(le32s(at))) |
                                         std::uint64_t(std::uint32_t(le32s(at + 4))) << 32));
  } else if constexpr (coding == WavCoding::ALaw) {
    return kALaw[at[0]];
  } else {
    static_assert(coding == WavCoding::MuLaw);
    return kMuLaw[at[0]];
  }
}

// Frames of whole samples, one block a frame.
template <WavCoding coding>
class PcmCodec final : public WavCodec {
 public:
  explicit PcmCodec(const WavFormat& format)
      : channels_(format.channels),
        frameBytes_(format.blockBytes),
        sampleBytes_(format.blockBytes / std::uint32_t(format.channels)),
        downmix_(format.channels) {}

  Decoded decode(const std::uint8_t* in, std::size_t count, float* out, std::size_t frames) override {
    frames = std::min(frames, count / frameBytes_);
    switch (channels_) {
      case 1:
        for (std::size_t f = 0; f < frames; ++f)
          out[2 * f] = out[2 * f + 1] = sampleAt<coding>(in + f * frameBytes_);
        break;
      case 2:
        for (std::size_t s = 0; s < 2 * frames; ++s) out[s] = sampleAt<coding>(in + s * sampleBytes_);
        break;
      default:
        for (std::size_t f = 0; f < frames; ++f) {
          float all[kMaxChannels];
          for (std::size_t c = 0; c < std::size_t(channels_); ++c)
            all[c] = sampleAt<coding>(in + f * frameBytes_ + c * sampleBytes_);
          downmix_.frame(all, channels_, out + 2 * f);
        }
    }
    return {frames, frames * frameBytes_};
  }

  std::size_t unitBytes() const override { return frameBytes_; }

 private:
  const int channels_;
  const std::uint32_t frameBytes_;
  const std::uint32_t sampleBytes_;
  const Downmix downmix_;
};

// What the ADPCM codecs share: a block is a header that gives the first frames, then units of bytes that
// each give a few frames, then whatever the block holds past its last frame. A unit's frames are made at
// once into a small buffer and handed out from there as they are asked for.
class AdpcmCodec : public WavCodec {
 public:
  explicit AdpcmCodec(const WavFormat& format)
      : channels_(format.channels),
        blockBytes_(format.blockBytes),
        blockFrames_(format.blockFrames),
        downmix_(format.channels) {}

  Decoded decode(const std::uint8_t* in, std::size_t count, float* out, std::size_t frames) override {
    Decoded done;
    while (done.frames < frames) {
      if (unitAt_ < unitFrames_) {
        const std::size_t n = std::min(unitFrames_ - unitAt_, frames - done.frames);
        for (std::size_t f = 0; f < n; ++f)
          put(unit_.data() + (unitAt_ + f) * kMaxChannels, out + 2 * (done.frames + f));
        unitAt_ += n;
        done.frames += n;
        continue;
      }
      if (skip_ > 0) {
        const std::size_t n = std::min<std::size_t>(skip_, count - done.bytes);
        done.bytes += n;
        skip_ -= std::uint32_t(n);
        if (skip_ > 0) break;
        continue;
      }
      const bool header = framesLeft_ == 0;
      const std::size_t need = header ? headerBytes() : groupBytes(framesLeft_);
      if (count - done.bytes < need) break;
      unitAt_ = 0;
      if (header) {
        bytesLeft_ = blockBytes_;
        framesLeft_ = blockFrames_;
        unitFrames_ = std::min<std::size_t>(framesLeft_, readHeader(in + done.bytes));
        if (unitFrames_ == 0) {
          done.ok = false;
          break;
        }
      } else {
        unitFrames_ = std::min<std::size_t>(framesLeft_, readGroup(in + done.bytes, framesLeft_));
      }
      done.bytes += need;
      bytesLeft_ -= std::uint32_t(need);
      framesLeft_ -= std::uint32_t(unitFrames_);
      // Past the block's last frame: the rest of its bytes.
      if (framesLeft_ == 0) skip_ = bytesLeft_;
    }
    return done;
  }

  std::size_t unitBytes() const override { return std::max(headerBytes(), groupBytes(kUnitFrames)); }

 protected:
  // The most frames one unit gives.
  static constexpr std::size_t kUnitFrames = 8;

  virtual std::size_t headerBytes() const = 0;
  // The bytes of the next unit, with `framesLeft` frames of its block still to come.
  virtual std::size_t groupBytes(std::uint32_t framesLeft) const = 0;
  // Reads a block's header into unit_: the frames it gives, 0 when the block cannot be decoded.
  virtual std::size_t readHeader(const std::uint8_t* in) = 0;
  // Decodes a unit into unit_: the frames it gives.
  virtual std::size_t readGroup(const std::uint8_t* in, std::uint32_t framesLeft) = 0;

  std::int16_t& at(std::size_t frame, int channel) {
    return unit_[frame * kMaxChannels + std::size_t(channel)];
  }

  const int channels_;

 private:
  void put(const std::int16_t* frame, float* out) const {
    switch (channels_) {
      case 1:
        out[0] = out[1] = fromInt16(frame[0]);
        break;
      case 2:
        out[0] = fromInt16(frame[0]);
        out[1] = fromInt16(frame[1]);
        break;
      default: {
        float all[kMaxChannels];
        for (std::size_t c = 0; c < std::size_t(channels_); ++c) all[c] = fromInt16(frame[c]);
        downmix_.frame(all, channels_, out);
      }
    }
  }

  const std::uint32_t blockBytes_;
  const std::uint32_t blockFrames_;
  const Downmix downmix_;
  std::array<std::int16_t, kUnitFrames * kMaxChannels> unit_{};
  std::size_t unitFrames_ = 0;
  std::size_t unitAt_ = 0;
  std::uint32_t framesLeft_ = 0;  // 0 at a block's start
  std::uint32_t bytesLeft_ = 0;
  std::uint32_t skip_ = 0;
};

// IMA ADPCM: each channel's header is its first sample and step, then groups of 4 bytes of each channel
// in turn, 8 samples of 4 bits a group, the low half of a byte first. A block whose frames end inside a
// group holds of that group only the bytes its frames need, channel after channel, as other players read
// it.
class ImaCodec final : public AdpcmCodec {
 public:
  explicit ImaCodec(const WavFormat& format) : AdpcmCodec(format) {}

 private:
  static constexpr int kSteps[89] = {
      7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
      31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
      130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
      544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
      2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
      9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
  static constexpr int kIndexMoves[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

  std::size_t headerBytes() const override { return 4 * std::size_t(channels_); }
  std::size_t groupBytes(std::uint32_t framesLeft) const override {
    return channelBytes(framesLeft) * std::size_t(channels_);
  }
  static std::size_t channelBytes(std::uint32_t framesLeft) {
    return framesLeft >= kUnitFrames ? 4 : (framesLeft + 1) / 2;
  }

  std::size_t readHeader(const std::uint8_t* in) override {
    for (int c = 0; c < channels_; ++c) {
      const std::uint8_t* h = in + 4 * std::size_t(c);
      sample_[std::size_t(c)] = le16s(h);
      // The step's index is a signed byte: an index past the table's end is its last step, a negative one
      // its first.
      step_[std::size_t(c)] = std::clamp<int>(std::int8_t(h[2]), 0, 88);
      at(0, c) = std::int16_t(sample_[std::size_t(c)]);
    }
    return 1;
  }

  std::size_t readGroup(const std::uint8_t* in, std::uint32_t framesLeft) override {
    const std::size_t frames = std::min<std::size_t>(framesLeft, kUnitFrames);
    for (int c = 0; c < channels_; ++c) {
      const std::uint8_t* bytes = in + channelBytes(framesLeft) * std::size_t(c);
      for (std::size_t f = 0; f < frames; ++f) {
        const int code = (bytes[f / 2] >> (4 * (f % 2))) & 0x0F;
        at(f, c) = next(std::size_t(c), code);
      }
    }
    return frames;
  }

  std::int16_t next(std::size_t c, int code) {
    const int step = kSteps[step_[c]];
    int moved = step >> 3;
    if (code & 4) moved += step;
    if (code & 2) moved += step >> 1;
    if (code & 1) moved += step >> 2;
    sample_[c] = std::clamp(sample_[c] + (code & 8 ? -moved : moved), -32768, 32767);
    step_[c] = std::clamp(step_[c] + kIndexMoves[code & 7], 0, 88);
    return std::int16_t(sample_[c]);
  }

  std::array<int, kMaxChannels> sample_{};
  std::array<int, kMaxChannels> step_{};
};

// MS ADPCM: a header of each channel's predictor, step and first two samples (the later one first), then
// a frame a byte for two channels or two frames a byte for one, the high half of a byte first.
class MsCodec final : public AdpcmCodec {
 public:
  explicit MsCodec(const WavFormat& format) : AdpcmCodec(format), coefficients_(format.coefficients) {}

 private:
  static constexpr int kAdapt[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                     768, 614, 512, 409, 307, 230, 230, 230};

  std::size_t headerBytes() const override { return 7 * std::size_t(channels_); }
  std::size_t groupBytes(std::uint32_t) const override { return 1; }

  std::size_t readHeader(const std::uint8_t* in) override {
    const auto n = std::size_t(channels_);
    for (std::size_t c = 0; c < n; ++c) {
      const std::size_t predictor = in[c];
      if (2 * predictor >= coefficients_.size()) return 0;
      first_[c] = coefficients_[2 * predictor];
      second_[c] = coefficients_[2 * predictor + 1];
      delta_[c] = le16(in + n + 2 * c);
      newer_[c] = le16s(in + 3 * n + 2 * c);
      older_[c] = le16s(in + 5 * n + 2 * c);
      at(0, int(c)) = std::int16_t(older_[c]);
      at(1, int(c)) = std::int16_t(newer_[c]);
    }
    return 2;
  }

  std::size_t readGroup(const std::uint8_t* in, std::uint32_t) override {
    const int high = in[0] >> 4, low = in[0] & 0x0F;
    if (channels_ == 2) {
      at(0, 0) = next(0, high);
      at(0, 1) = next(1, low);
      return 1;
    }
    at(0, 0) = next(0, high);
    at(1, 0) = next(0, low);
    return 2;
  }

  std::int16_t next(std::size_t c, int code) {
    const std::int64_t predicted =
        (std::int64_t(newer_[c]) * first_[c] + std::int64_t(older_[c]) * second_[c]) / 256;
    const int signedCode = code >= 8 ? code - 16 : code;
    const auto sample =
        int(std::clamp<std::int64_t>(predicted + std::int64_t(signedCode) * delta_[c], -32768, 32767));
    // The step is an unsigned 16-bit number, held there as it adapts.
    delta_[c] = std::clamp(delta_[c] * kAdapt[code] / 256, 16, 65535);
    older_[c] = newer_[c];
    newer_[c] = sample;
    return std::int16_t(sample);
  }

  const std::vector<std::int16_t> coefficients_;
  std::array<int, 2> first_{}, second_{};
  std::array<int, 2> delta_{};
  std::array<int, 2> newer_{}, older_{};
};

}  // namespace

std::unique_ptr<WavCodec> WavCodec::make(const WavFormat& format) {
  if (format.channels < 1 || format.channels > kMaxChannels || format.blockBytes == 0) return nullptr;
  switch (format.coding) {
    case WavCoding::ImaAdpcm:
      return std::make_unique<ImaCodec>(format);
    case WavCoding::MsAdpcm:
      return std::make_unique<MsCodec>(format);
    case WavCoding::Unsigned8:
      return std::make_unique<PcmCodec<WavCoding::Unsigned8>>(format);
    case WavCoding::Signed16:
      return std::make_unique<PcmCodec<WavCoding::Signed16>>(format);
    case WavCoding::Signed24:
      return std::make_unique<PcmCodec<WavCoding::Signed24>>(format);
    case WavCoding::Signed32:
      return std::make_unique<PcmCodec<WavCoding::Signed32>>(format);
    case WavCoding::Float32:
      return std::make_unique<PcmCodec<WavCoding::Float32>>(format);
    case WavCoding::Float64:
      return std::make_unique<PcmCodec<WavCoding::Float64>>(format);
    case WavCoding::ALaw:
      return std::make_unique<PcmCodec<WavCoding::ALaw>>(format);
    case WavCoding::MuLaw:
      return std::make_unique<PcmCodec<WavCoding::MuLaw>>(format);
  }
  return nullptr;
}

}  // namespace kit::backend
