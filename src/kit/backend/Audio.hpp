// The seam between kit sounds and what makes them heard: the SDL mixer, or a clock and a log.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/media/SoundChannel.hpp"
#include "kit/media/SoundTransform.hpp"

namespace kit::utils {
class RegularFile;
}

namespace kit::backend {

// A decoded sound in the one format every engine mixes: interleaved signed 16-bit stereo at 44100 Hz.
struct Pcm {
  static constexpr int kRate = 44100;
  static constexpr int kChannels = 2;

  std::string path;
  std::vector<std::int16_t> samples;
  // From the file's own frame count and rate, so resampling never changes it.
  double lengthMs = 0;
};

// The longest sound decoded: far longer than any a game like this ships, far shorter than what a small
// file can claim (a byte a frame at 1 kHz grows 176-fold in the mixing format).
constexpr int kMaxSoundSeconds = 5 * 60;

// Reads a sound file already opened into samples; none when it is not open, cannot be read or decoded,
// or is longer than kMaxSoundSeconds. The file, not its name: the name may since be another file or a
// pipe. The kit has no decoder of its own: the shell installs one (kit_sdl's WAV reader).
using SoundDecoder = std::function<std::shared_ptr<const Pcm>(utils::RegularFile& file)>;
// What a file's header says its sound lasts, in milliseconds, without decoding it; none when the header
// cannot be read. Tells a sound refused for its length from a broken one.
using SoundMeasure = std::function<std::optional<double>(utils::RegularFile& file)>;
void useSoundDecoder(SoundDecoder decoder, SoundMeasure measure = nullptr);
// Decodes through the installed decoder; throws std::logic_error when none is installed.
std::shared_ptr<const Pcm> decode(utils::RegularFile& file);
// Measures through the installed measure; none when none is installed.
std::optional<double> soundLengthMs(utils::RegularFile& file);

// Keeps every playback from `play` until its end or its stop. A playback begins to sound only when the
// event thread's current turn is over (after the input of a frame, or at the next frame's queued work),
// so a volume assigned just after `play` is the first one heard. Engines that cannot tell when a sound
// ends (no device, no mixer) leave it to the clock: a playback then ends at the first turn at or after
// its start plus its length.
class Audio : public std::enable_shared_from_this<Audio> {
 public:
  class Channel;

  Audio() = default;
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;
  virtual ~Audio() = default;

  // `loops` repeats after the first pass (each from `startMs`); `pcm` none plays silence that never ends.
  std::shared_ptr<media::SoundChannel> play(std::shared_ptr<const Pcm> pcm, double startMs, int loops,
                                            const media::SoundTransform& transform);

 protected:
  // The hooks below run on the event thread.
  // A playback begins. Answer true when the engine makes it heard and will report its end with
  // `reachedEnd`; false leaves its end to the clock (never, for a playback without a sound).
  virtual bool begin(const std::shared_ptr<Channel>&) { return false; }
  virtual void volumeChanged(Channel&) {}
  virtual void halted(Channel&) {}
  virtual void completed(Channel&) {}
  // The engine's report that a playback it began has played to its end; ignored after a stop.
  void reachedEnd(const std::shared_ptr<Channel>& channel);

 private:
  friend class Channel;

  void schedule();
  void scheduleIfNeeded();
  void turn();
  void startWaiting();
  void complete(const std::shared_ptr<Channel>& channel);
  void forget(const Channel& channel);

  std::vector<std::shared_ptr<Channel>> waiting_;
  std::vector<std::shared_ptr<Channel>> playing_;
  // Alive while a turn is queued on the event thread, so at most one is.
  std::weak_ptr<int> queuedTurn_;
};

class Audio::Channel final : public media::SoundChannel {
 public:
  enum class State { Waiting, Playing, Stopped, Completed };

  Channel(std::weak_ptr<Audio> engine, std::shared_ptr<const Pcm> pcm, double startMs, int loops,
          const media::SoundTransform& transform);

  void stop() override;
  double position() const override;
  media::SoundTransform soundTransform() const override { return transform_; }
  void setSoundTransform(const media::SoundTransform& transform) override;

  State state() const { return state_; }
  // The assigned volume limited to what a mixer can play, 0 to 1.
  double volume() const;
  // Milliseconds from the start of this playback to its natural end; negative for never.
  double durationMs() const;

  const std::shared_ptr<const Pcm> pcm;
  const double startMs;
  const int loops;
  // When it began to sound, by the kit's clock.
  std::uint32_t startedAt = 0;
  // Whatever the engine keeps for it (a mixer channel, a log entry); -1 for nothing.
  int voice = -1;

 private:
  friend class Audio;

  std::weak_ptr<Audio> engine_;
  media::SoundTransform transform_;
  State state_ = State::Waiting;
  bool endsByClock_ = true;
  double stoppedAt_ = 0;
};

// The engine every sound plays through: the installed one, else one made on first use by the installed
// maker; throws std::logic_error when there is neither.
Audio& audio();
// The engine in use, or none before the first sound played.
Audio* installedAudio();
// Replaces the engine; playbacks of the old one fall silent and never complete.
void useAudio(std::shared_ptr<Audio> engine);
// What makes the engine when a sound plays and none is installed. The shell installs the SDL mixer's, so
// that the sound device opens only when the first sound plays, and again after the frame loop let it go.
void useAudioMaker(std::function<std::shared_ptr<Audio>()> maker);

}  // namespace kit::backend
