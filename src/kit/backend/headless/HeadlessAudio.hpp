// No device: sounds are decoded as for the mixer, playbacks are logged and ended by the virtual clock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/backend/Audio.hpp"

namespace kit::backend {

class HeadlessAudio final : public Audio {
 public:
  // One playback, entered when it began to sound.
  struct Played {
    enum class End { None, Stopped, Completed };

    std::string path;
    double startMs = 0;
    int loops = 0;
    // The volume it began to sound at, then every later change, each limited to 0..1.
    std::vector<double> volumes;
    // The kit's clock when it began and when it ended.
    std::uint32_t at = 0;
    End end = End::None;
    std::uint32_t endedAt = 0;
  };

  // The installed engine when it is this kind; none otherwise.
  static HeadlessAudio* installed();

  // Every playback that began, in the order it began.
  const std::vector<Played>& played() const { return played_; }

 protected:
  bool begin(const std::shared_ptr<Channel>& channel) override;
  void volumeChanged(Channel& channel) override;
  void halted(Channel& channel) override;
  void completed(Channel& channel) override;

 private:
  void ended(Channel& channel, Played::End how);

  std::vector<Played> played_;
};

}  // namespace kit::backend
