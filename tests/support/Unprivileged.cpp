// Runs test code as a user whom file permissions bind: the superuser's file rights given up on one thread.
#include "support/Unprivileged.hpp"

#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <unistd.h>

#include <system_error>
#include <thread>

namespace testkit {

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

}  // namespace

void asUnprivilegedOwnerOf(const std::filesystem::path& folder, const std::function<void()>& body) {
  if (::geteuid() != 0) {
    body();
    return;
  }
  std::error_code failed;
  for (auto at = std::filesystem::recursive_directory_iterator(folder, failed);
       !failed && at != std::filesystem::recursive_directory_iterator(); at.increment(failed))
    ASSERT_EQ(::lchown(at->path().c_str(), kNobody, kNoGroup), 0) << at->path();
  ASSERT_FALSE(failed) << failed.message();
  ASSERT_EQ(::lchown(folder.c_str(), kNobody, kNoGroup), 0) << folder;
  std::thread([&] {
    // The file-system ids belong to the thread alone, and leaving 0 drops the capabilities that pass by
    // permissions; setfsuid answers the id before, so the second call tells whether the first took.
    ::setfsgid(kNoGroup);
    ::setfsuid(kNobody);
    if (::setfsgid(kNoGroup) != int(kNoGroup) || ::setfsuid(kNobody) != int(kNobody)) {
      ADD_FAILURE() << "could not take the file rights of the user nobody";
      return;
    }
    body();
  }).join();
}

}  // namespace testkit
