// The file-system module on a temporary folder: round trips, path forms and failures that reach the caller.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "gale2d/utils/GaleFilesystem.hpp"
#include "support/PipeGuard.hpp"
#include "support/Unprivileged.hpp"

namespace fs = std::filesystem;
using gale2d::utils::GaleFilesystem;

namespace {

// Each test gets its own folder under the system temp directory. The folder name carries the
// process id and a random number, so runs side by side use different folders.
class Filesystem : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("korvel-fs-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
    fs::create_directories(root);
  }
  void TearDown() override {
    std::error_code ignored;
    // Owner access is restored before the removal so that remove_all can enter a folder a test
    // locked. Errors in either step are swallowed through the error_code overloads.
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root, ignored);
  }
  // Gives the path as a string, the form GaleFilesystem's calls take.
  std::string at(const std::string& name) const { return (root / name).string(); }
  static void put(const std::string& path, const std::string& bytes) {
    // Binary mode writes the bytes unchanged. The temporary stream is closed, and so flushed, at
    // the end of the statement.
    std::ofstream(path, std::ios::binary) << bytes;
  }

  fs::path root;
  GaleFilesystem files;
};

TEST_F(Filesystem, TrailingSeparatorsAreIgnoredByTheExistenceTest) {
  fs::create_directory(root / "dir");
  // Slashes, backslashes and mixes of them at the end are all ignored, both for a folder that
  // exists and for a name that does not.
  for (const char* suffix : {"", "/", "//", "\\", "/\\/"}) {
    EXPECT_TRUE(files.exists(at("dir") + suffix)) << suffix;
    EXPECT_FALSE(files.exists(at("none") + suffix)) << suffix;
  }
  put(at("file"), "x");
  EXPECT_TRUE(files.exists(at("file")));
}

TEST_F(Filesystem, WriteThenReadGivesTheBytesBackUnchanged) {
  // The explicit length 17 keeps the NUL and the bytes after it. CR LF, the NUL and 0xFF must all
  // come back as written.
  const std::string bytes = std::string("line\r\nnext\n\0tail\xff", 17);
  EXPECT_TRUE(files.write(at("data.bin"), bytes));
  EXPECT_EQ(files.read(at("data.bin")), bytes);
  // The size argument has no effect: all 17 bytes are read.
  EXPECT_EQ(files.read(at("data.bin"), 3), bytes);  // the size is ignored

  // Writing again replaces the whole content, so the file shrinks to the 2 new bytes.
  EXPECT_TRUE(files.write(at("data.bin"), "ab"));
  EXPECT_EQ(files.read(at("data.bin")), "ab");
  EXPECT_EQ(fs::file_size(root / "data.bin"), 2u);
}

TEST_F(Filesystem, ReadingAMissingFileAnswersTheText) {
  // A missing file, even in a missing folder, gives this text as its content instead of an
  // exception.
  EXPECT_EQ(files.read(at("missing.txt")), "File doesn't exist.");
  EXPECT_EQ(files.read(at("missing/deeper.txt")), "File doesn't exist.");
}

TEST_F(Filesystem, RemoveDeletesAFileAndReportsItGone) {
  put(at("gone.txt"), "x");
  EXPECT_TRUE(files.remove(at("gone.txt")));
  EXPECT_FALSE(files.exists(at("gone.txt")));
}

TEST_F(Filesystem, CreateDirectoryMakesEveryMissingLevel) {
  const std::string deep = at("a/b/c");
  EXPECT_TRUE(files.createDirectory(deep));
  EXPECT_TRUE(fs::is_directory(root / "a/b/c"));
  // Calling again on an existing folder still answers true, and a trailing separator is accepted.
  EXPECT_TRUE(files.createDirectory(deep));  // already there
  EXPECT_TRUE(files.createDirectory(at("x/y/")));
  EXPECT_TRUE(fs::is_directory(root / "x/y"));
}

TEST_F(Filesystem, IsDirectoryTellsFoldersFromFiles) {
  fs::create_directory(root / "dir");
  put(at("file"), "x");
  EXPECT_TRUE(files.isDirectory(at("dir")));
  EXPECT_FALSE(files.isDirectory(at("file")));
  EXPECT_FALSE(files.isDirectory(at("none")));
}

TEST_F(Filesystem, LastModifiedIsTheFilesWriteTime) {
  put(at("file"), "x");
  // The write time is set through file_clock::from_sys. The result is floored to whole seconds
  // before comparing, since the answer may carry sub-second precision.
  const auto stamp = std::chrono::sys_seconds(std::chrono::seconds(1'600'000'000));
  fs::last_write_time(root / "file", std::chrono::file_clock::from_sys(stamp));
  EXPECT_EQ(std::chrono::floor<std::chrono::seconds>(files.getLastModified(at("file"))), stamp);
}

TEST_F(Filesystem, RelativePathsStartAtTheWorkingDirectory) {
  const fs::path before = fs::current_path();
  // The working directory is process-wide. The results are saved and the old directory restored
  // before the checks, so the next test starts where it was.
  fs::current_path(root);
  files.write("relative.txt", "here");
  const bool there = fs::exists(root / "relative.txt");
  const std::string back = files.read("relative.txt");
  fs::current_path(before);
  EXPECT_TRUE(there);
  EXPECT_EQ(back, "here");
}

// Every failing service reaches the caller; nothing answers as if it had worked.
TEST_F(Filesystem, FailuresReachTheCallerAsExceptions) {
  fs::create_directory(root / "dir");
  put(at("file"), "x");
  EXPECT_THROW(files.remove(at("missing")), std::system_error);
  // A folder cannot be removed this way: the call throws, and the folder is still there.
  EXPECT_THROW(files.remove(at("dir")), std::system_error);
  EXPECT_TRUE(fs::exists(root / "dir"));
  EXPECT_THROW(files.read(at("dir")), std::system_error);
  EXPECT_THROW(files.write(at("dir"), "x"), std::system_error);
  // Writing into a folder that does not exist fails; no missing level is created.
  EXPECT_THROW(files.write(at("no/such/folder.txt"), "x"), std::system_error);
  EXPECT_THROW(files.getLastModified(at("missing")), std::system_error);
}

// A pipe or a device exists but is no file to read whole: the read fails at once, as a folder's does,
// instead of waiting for a writer or reading on without end.
TEST_F(Filesystem, ReadingAPipeOrADeviceFailsWithoutWaiting) {
  // PipeGuard makes a named pipe at the path. A true hadToRelease means the read sat waiting on
  // the pipe until it was let go.
  testkit::PipeGuard pipe({at("pipe")});
  // The link reaches /dev/zero, a device that exists and never ends, through a name in the test
  // folder.
  fs::create_symlink("/dev/zero", root / "zero");
  EXPECT_TRUE(files.exists(at("pipe")));
  EXPECT_THROW(files.read(at("pipe")), std::system_error);
  EXPECT_FALSE(pipe.hadToRelease()) << "the read waited for someone to write the pipe";
  EXPECT_THROW(files.read(at("zero")), std::system_error);
  EXPECT_THROW(files.read("/dev/null"), std::system_error);
  try {
    files.read(at("pipe"));
  } catch (const std::system_error& e) {
    // The message starts with "Could not read file:" followed straight away by the path, with no
    // space between.
    const std::string expected = "Could not read file:" + at("pipe");
    EXPECT_EQ(std::string(e.what()).substr(0, expected.size()), expected) << e.what();
  }
}

TEST_F(Filesystem, OnlyMissingLevelsAreCreatedAndTheOneThatFailsIsNamed) {
  put(at("file"), "x");
  // A level that exists, even as a file, is left alone: nothing is missing, so nothing fails.
  EXPECT_TRUE(files.createDirectory(at("file")));
  try {
    files.createDirectory(at("file/sub/deeper"));
    FAIL() << "no error";
  } catch (const std::system_error& e) {
    // The message names file/sub, the first level that could not be made because its parent is a
    // file, followed by a colon and the reason.
    const std::string expected = "Could not create directory:" + at("file/sub") + ":";
    EXPECT_EQ(std::string(e.what()).substr(0, expected.size()), expected) << e.what();
  }
  EXPECT_FALSE(fs::exists(root / "file/sub"));
}

TEST_F(Filesystem, AFolderWithoutWriteAccessRefusesNewLevels) {
  fs::create_directory(root / "locked");
  // Owner read and execute only: the folder can be listed and entered but gets no new entries.
  fs::permissions(root / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  // A privileged process would pass over the permission bits, so the attempt is made as the
  // folder's unprivileged owner.
  testkit::asUnprivilegedOwnerOf(root, [&] {
    try {
      files.createDirectory(at("locked/a/b"));
      FAIL() << "no error";
    } catch (const std::system_error& e) {
      const std::string expected = "Could not create directory:" + at("locked/a") + ":";
      EXPECT_EQ(std::string(e.what()).substr(0, expected.size()), expected) << e.what();
      // The error code carries the system's EACCES.
      EXPECT_EQ(e.code().value(), EACCES) << e.what();
    }
  });
  EXPECT_FALSE(fs::exists(root / "locked/a"));
  // Write access is restored, so the folder can be cleaned up.
  fs::permissions(root / "locked", fs::perms::owner_all);
}

}  // namespace
