// The seam between kit sounds and what makes them heard: our mixer on a sound device, or a clock and a log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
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

// A sound in the one format every engine mixes, interleaved signed 16-bit stereo at 44100 Hz: decoded
// whole, or left in its file and converted as each playback goes.
struct Pcm {
  static constexpr int kRate = 44100;
  static constexpr int kChannels = 2;

  // One playback's way through a sound left in its file, in the mixing format.
  class Reader {
   public:
    virtual ~Reader() = default;
    // Up to `frames` frames into `into`; fewer only at the end of the sound, or when the file no longer
    // holds what was checked (cut, rewritten, unreadable): from then on every read gives 0.
    virtual std::size_t read(std::int16_t* into, std::size_t frames) = 0;
  };

  // A sound left in its file: only the span the decoder checked is ever read, through the descriptor it
  // checked, with positioned reads, so any number of readers share it without sharing an offset.
  class Stream {
   public:
    virtual ~Stream() = default;
    // A reader from frame `first` of the mixing format, which gives exactly `frames - first` frames while
    // the file holds what was checked. Slow: it reads the file, so it belongs off the audio thread.
    virtual std::unique_ptr<Reader> open(std::uint64_t first) const = 0;
  };

  std::string path;
  // Empty for a streamed sound.
  std::vector<std::int16_t> samples;
  // Set for a streamed sound only.
  std::shared_ptr<const Stream> stream;
  // The sound's length in frames of the mixing format, what one whole pass of it mixes: the file's frames
  // converted to 44100 Hz, rounded to the nearest frame.
  std::uint64_t frames = 0;
  // From the file's own frame count and rate, so resampling never changes it.
  double lengthMs = 0;
  // What the samples take decoded whole, about their count times two bytes; for a streamed or measured
  // sound, what they would take.
  std::size_t decodedBytes = 0;

  // The frame a playback from `ms` starts at: the nearest, never past the end.
  std::uint64_t frameAt(double ms) const;
};

// What is asked of the decoder.
struct SoundRequest {
  enum class Mode {
    Decode,   // the samples, whole
    Stream,   // for music: the samples left in the file, read and converted as they play
    Measure,  // only the header is read: the length and decodedBytes, no samples
  };
  Mode mode = Mode::Decode;
  // The most a sound decoded whole may take; one that would take more is refused from its header.
  std::size_t maxBytes = std::numeric_limits<std::size_t>::max();
  // Where the decoder puts the system's error number when it refuses a sound for want of a descriptor or
  // of memory, which is no fault of the file; left as it is otherwise.
  int* refusedFor = nullptr;
};

// The longest sound decoded: far longer than any a game like this ships, far shorter than what a small
// file can claim (a byte a frame at 1 kHz grows 176-fold in the mixing format).
constexpr int kMaxSoundSeconds = 5 * 60;
// The most of its file a sound decoded whole may read: the longest sound at 48 kHz in 24-bit stereo, so
// any sound a game ships loads, while a file that shrinks to a small sound from gigabytes of samples (768
// kHz, eight channels) is refused from its header instead of holding up the frame for seconds.
constexpr std::uint64_t kMaxDecodedFileBytes = std::uint64_t(kMaxSoundSeconds) * 48000 * 2 * 3;

// What streamed playbacks hold in memory now, their rings and readers, counted in the asset budget beside
// what sounds decoded whole take; engines add and take back what they hold.
std::size_t streamingBytes();
void countStreamingBytes(std::ptrdiff_t change);

// Reads a sound file already opened into samples, or checks it for streaming; none when it is not open,
// cannot be read or decoded, is longer than kMaxSoundSeconds, or decoded whole would take more than the
// request allows. The file, not its name: the name may since be another file or a pipe. The kit installs
// none itself: the shell installs one (the kit's WAV reader, `decodeSound`).
using SoundDecoder =
    std::function<std::shared_ptr<const Pcm>(utils::RegularFile& file, const SoundRequest& request)>;
void useSoundDecoder(SoundDecoder decoder);
// Decodes through the installed decoder; throws std::logic_error when none is installed.
std::shared_ptr<const Pcm> decode(utils::RegularFile& file, const SoundRequest& request = {});

// Keeps every playback from `play` until its end or its stop. A playback begins to sound only when the
// event thread's current turn is over (after the input of a frame, or at the next frame's queued work),
// so a volume assigned just after `play` is the first one heard. An engine that mixes a playback tells
// how much of it it has mixed, which is its position, and reports its end once its last frame is mixed.
// Engines that cannot (no device) leave both to the clock: the position is the time since it began, and
// it ends at the first turn at or after its start plus its length. Either way a pass is the sound's frames
// in the mixing format from the frame of the start position (`Pcm::frameAt`), every repeat starts there
// again, and positions and lengths are counted in those frames, never in rounded milliseconds.
class Audio : public std::enable_shared_from_this<Audio> {
 public:
  class Channel;

  Audio() = default;
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;
  virtual ~Audio() = default;

  // `loops` repeats after the first pass (each from `startMs`); `pcm` none plays silence that never ends.
  // INT_MAX, looping for good, is counted as any other number: 2^31 passes of 2 ms or more outlast the
  // clock.
  std::shared_ptr<media::SoundChannel> play(std::shared_ptr<const Pcm> pcm, double startMs, int loops,
                                            const media::SoundTransform& transform);

 protected:
  // The hooks below run on the event thread.
  // A playback begins. Answer true when the engine makes it heard and will report its end with
  // `reachedEnd`; false leaves its end to the clock (never, for a playback without a sound).
  virtual bool begin(const std::shared_ptr<Channel>&) { return false; }
  // Every playback begun in this turn has been through `begin`: an engine starts them together here.
  virtual void begunTogether() {}
  // Volume or pan changed.
  virtual void volumeChanged(Channel&) {}
  virtual void halted(Channel&) {}
  virtual void completed(Channel&) {}
  // Frames of a playback it began that the engine has mixed so far, over all its passes; none leaves the
  // position to the clock.
  virtual std::optional<std::uint64_t> mixedFrames(const Channel&) const { return std::nullopt; }
  // At the start of every turn: the engine hands out what its mixing reported since the last.
  virtual void collect() {}
  // Whether the engine has reports to come, so that turns go on while it has.
  virtual bool awaitsReports() const { return false; }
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
  // The assigned pan limited to -1 (left only) to 1 (right only).
  double pan() const;
  // Milliseconds from the start of this playback to its natural end, its passes' frames over the mixing
  // rate; negative for never.
  double durationMs() const;

  const std::shared_ptr<const Pcm> pcm;
  const double startMs;
  const int loops;
  // When it began to sound, by the kit's clock.
  std::uint32_t startedAt = 0;
  // Whatever the engine keeps for it (a voice number, a log entry); -1 for nothing.
  int voice = -1;

 private:
  friend class Audio;

  // The frames of one pass; 0 when the start is at or past the end.
  std::uint64_t passFrames() const;
  // The time since it began by the kit's clock, in 44100ths of a millisecond.
  std::uint64_t ticksByClock() const;
  bool pastEndByClock() const;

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
// What makes the engine when a sound plays and none is installed. The shell installs the SDL one's, so
// that the sound device opens only when the first sound plays, and again after the frame loop let it go.
void useAudioMaker(std::function<std::shared_ptr<Audio>()> maker);

}  // namespace kit::backend
