// A streamed sound's file: its playbacks play on whatever becomes of its name, and fall silent once the
// file itself changes, before a read or in the middle of one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kit/backend/sound/WavDecoder.hpp"
#include "kit/backend/sound/WavLayout.hpp"
#include "kit/backend/sound/WavStream.hpp"
#include "kit/utils/RegularFile.hpp"
#include "support/SoundFiles.hpp"
#include "support/TempFolder.hpp"

namespace {

namespace fs = std::filesystem;
using kit::backend::decodeSoundAt;
using kit::backend::Pcm;
using Mode = kit::backend::SoundRequest::Mode;

// Sets the file's time of change far in the past, so that a change in place shows in it however coarse the
// system's clock.
void pinTime(const std::string& path) {
  const timespec past[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), past, 0), 0);
}

// Writes `bytes` over the file's own at `at`, leaving its size as it is.
void overwrite(const std::string& path, off_t at, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::pwrite(fd, bytes.data(), bytes.size(), at), ssize_t(bytes.size()));
  ::close(fd);
}

// Every frame a reader from the start gives, until it gives none.
std::vector<std::int16_t> readAll(const Pcm::Stream& stream, std::uint64_t frames) {
  const auto reader = stream.open(0);
  std::vector<std::int16_t> out(frames * Pcm::kChannels);
  std::size_t done = 0;
  while (done < frames) {
    const std::size_t got =
        reader->read(out.data() + done * Pcm::kChannels, std::min<std::size_t>(4096, frames - done));
    if (got == 0) break;
    done += got;
  }
  out.resize(done * Pcm::kChannels);
  return out;
}

// A rename over the name, a deletion or a link pointed elsewhere leave the file a playback reads as it was
// (only the time of the inode's change moves), and it plays to its end; a change of the file itself is
// silence from there. A rewrite of the same size changes only the time of change.
TEST(WavStream, APlaybackPlaysOnWhateverBecomesOfTheNameAndIsSilentOnceTheFileChanges) {
  const std::string tone = testkit::wavBytes({22050, 2, 16, 22050});
  const std::string other = testkit::wavBytes({22050, 2, 16, 22050}, 660);
  ASSERT_EQ(tone.size(), other.size());
  const struct {
    const char* what;
    bool throughLink;
    std::function<void(const testkit::TempFolder&)> change;
    bool playsOn;
  } cases[] = {
      {"renamed over", false,
       [&other](const testkit::TempFolder& f) {
         fs::rename(f.write("other.wav", other), f.path("music.wav"));
       },
       true},
      {"deleted", false, [](const testkit::TempFolder& f) { fs::remove(f.path("music.wav")); }, true},
      {"its link pointed at another file", true,
       [&other](const testkit::TempFolder& f) {
         f.write("other.wav", other);
         fs::remove(f.path("music.wav"));
         fs::create_symlink("other.wav", f.path("music.wav"));
       },
       true},
      {"cut", false,
       [&tone](const testkit::TempFolder& f) { fs::resize_file(f.path("music.wav"), tone.size() / 2); },
       false},
      {"rewritten in place, its size the same", false,
       [&other](const testkit::TempFolder& f) { overwrite(f.path("music.wav"), 44, other.substr(44)); },
       false},
      {"written anew, its size the same", false,
       [&other](const testkit::TempFolder& f) { f.write("music.wav", other); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testkit::TempFolder folder;
    const std::string file = folder.write(c.throughLink ? "target.wav" : "music.wav", tone);
    if (c.throughLink) fs::create_symlink("target.wav", folder.path("music.wav"));
    pinTime(file);
    const auto decoded = decodeSoundAt(folder.path("music.wav"));
    const auto streamed = decodeSoundAt(folder.path("music.wav"), {.mode = Mode::Stream});
    ASSERT_NE(decoded, nullptr);
    ASSERT_NE(streamed, nullptr);
    c.change(folder);
    const std::vector<std::int16_t> heard = readAll(*streamed->stream, streamed->frames);
    if (c.playsOn) {
      EXPECT_EQ(heard, decoded->samples);
    } else {
      EXPECT_TRUE(heard.empty()) << heard.size() / 2 << " frames";
    }
  }
}

// The file whose next read changes it between the check before the read and the system's read; none.
std::string changedInRead;

ssize_t readThatChangesTheFile(int descriptor, void* into, std::size_t count, off_t at) {
  if (!changedInRead.empty()) {
    overwrite(changedInRead, 44, std::string(64, '\x55'));
    changedInRead.clear();
  }
  return ::pread(descriptor, into, count, at);
}

// What a read brings may be the new file's: only the check after it can tell, and it silences the stream.
TEST(WavStream, AFileChangedInTheMiddleOfAReadIsCaughtByTheCheckAfterIt) {
  // Read straight into the playback's ring, and through the decoder.
  for (const testkit::WavShape shape :
       {testkit::WavShape{44100, 2, 16, 4410}, testkit::WavShape{22050, 1, 16, 2205}}) {
    SCOPED_TRACE(shape.rate);
    testkit::TempFolder folder;
    const std::string path = folder.write("music.wav", testkit::wavBytes(shape));
    pinTime(path);
    kit::utils::RegularFile file(path);
    const auto layout = kit::backend::WavLayout::read(file);
    ASSERT_TRUE(layout.has_value());
    int error = 0;
    const auto stream = kit::backend::WavStream::make(file, *layout, error, readThatChangesTheFile);
    ASSERT_NE(stream, nullptr);
    changedInRead = path;
    EXPECT_TRUE(readAll(*stream, 4410).empty());
    EXPECT_TRUE(changedInRead.empty()) << "the file was read without a change in the middle";
    EXPECT_TRUE(readAll(*stream, 4410).empty());
  }
}

}  // namespace
