// Opening only regular files: what is refused, and why, without ever waiting on a pipe.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "kit/utils/RegularFile.hpp"
#include "support/PipeGuard.hpp"
#include "support/TempFolder.hpp"
#include "support/Unprivileged.hpp"

namespace {

namespace fs = std::filesystem;
using kit::utils::RegularFile;
using Refusal = RegularFile::Refusal;

// Each case opens one path and checks two things: that it opened exactly when no refusal is
// expected, and which refusal was given. A link to a regular file is followed and accepted. A path
// that runs through a regular file counts as missing, and so does an empty path. Folders, pipes
// and devices are not regular.
TEST(RegularFile, OpensRegularFilesOnlyAndTellsWhyNot) {
  testkit::TempFolder folder;
  const std::string file = folder.write("file.txt", "words");
  fs::create_symlink(file, folder.root() / "link.txt");
  fs::create_directory(folder.root() / "folder");
  testkit::PipeGuard pipe({folder.path("pipe")});

  const struct {
    const char* what;
    std::string path;
    Refusal refusal;
  } cases[] = {
      {"a regular file", file, Refusal::None},
      {"a link to one", folder.path("link.txt"), Refusal::None},
      {"nothing", folder.path("missing.txt"), Refusal::Missing},
      {"a file taken for a folder", file + "/deeper", Refusal::Missing},
      {"an empty name", "", Refusal::Missing},
      {"a folder", folder.path("folder"), Refusal::NotRegular},
      {"a named pipe", folder.path("pipe"), Refusal::NotRegular},
      {"a device", "/dev/null", Refusal::NotRegular},
      {"a name with a NUL after a file's name", file + std::string("\0.txt", 5), Refusal::NulInPath},
  };
  // The last case's string keeps its NUL because its length is given. Cut at the NUL, it would
  // name the regular file, so only a check for the NUL can give NulInPath.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RegularFile opened(c.path);
    EXPECT_EQ(opened.isOpen(), c.refusal == Refusal::None);
    EXPECT_EQ(opened.refusal(), c.refusal);
  }
  EXPECT_FALSE(pipe.hadToRelease()) << "the open waited for someone to write the pipe";
}

TEST(RegularFile, AFileTheUserMayNotReadIsUnreadable) {
  testkit::TempFolder folder;
  const std::string file = folder.write("secret", "x");
  // With no permission bits the owner cannot read the file, but a privileged user still could, so
  // the open is made as an unprivileged owner of the folder.
  fs::permissions(file, fs::perms::none);
  testkit::asUnprivilegedOwnerOf(folder.root(), [&] {
    const RegularFile opened(file);
    EXPECT_FALSE(opened.isOpen());
    EXPECT_EQ(opened.refusal(), Refusal::Unreadable);
    EXPECT_EQ(opened.error(), EACCES);
  });
}

TEST(RegularFile, ReadsUpToTheLengthAllowedAndNoFurther) {
  testkit::TempFolder folder;
  // More than one read's worth, so that the limit falls inside a later read.
  const std::string content(200'000, 'x');
  const std::string file = folder.write("big", content);
  {
    RegularFile whole(file);
    std::string out;
    EXPECT_TRUE(whole.readAll(out, content.size()));
    EXPECT_EQ(out, content);
  }
  {
    // A limit one byte short fails with EFBIG. The output shorter than the file shows the read
    // stopped without taking in the whole content.
    RegularFile tooLong(file);
    std::string out;
    EXPECT_FALSE(tooLong.readAll(out, content.size() - 1));
    EXPECT_EQ(tooLong.error(), EFBIG);
    EXPECT_LT(out.size(), content.size());
  }
}

}  // namespace
