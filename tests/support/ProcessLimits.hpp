// Limits lowered for a while, so that a test meets the refusals of a system short of memory or descriptors.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define KORVEL_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVEL_UNDER_ASAN 1
#endif
#endif

namespace testkit {

// Bytes of address space the process holds now.
inline std::uint64_t addressSpace() {
  unsigned long long pages = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  if (std::fscanf(statm, "%llu", &pages) != 1) pages = 0;
  std::fclose(statm);
  return pages * std::uint64_t(sysconf(_SC_PAGESIZE));
}

// Lets the process take only `more` bytes beyond what it holds, so the next large allocation fails. For a
// child process: the limit is never lifted.
inline void allowOnly(std::uint64_t more) {
  const rlim_t limit = addressSpace() + more;
  const rlimit cap{limit, limit};
  if (setrlimit(RLIMIT_AS, &cap) != 0) std::_Exit(2);
}

// Leaves the process `free` descriptors to open for as long as it lives: its limit is lowered to a little
// past the descriptors it has open, and the rest taken; both are given back when it goes.
class FewDescriptors {
 public:
  explicit FewDescriptors(int free) {
    getrlimit(RLIMIT_NOFILE, &saved_);
    int highest = 2;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
      highest = std::max(highest, std::stoi(entry.path().filename().string()));
    const rlimit lowered{rlim_t(highest) + 1 + 16, saved_.rlim_max};
    setrlimit(RLIMIT_NOFILE, &lowered);
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) taken_.push_back(fd);
    for (int i = 0; i < free && !taken_.empty(); ++i) {
      ::close(taken_.back());
      taken_.pop_back();
    }
  }
  ~FewDescriptors() {
    for (const int fd : taken_) ::close(fd);
    setrlimit(RLIMIT_NOFILE, &saved_);
  }
  FewDescriptors(const FewDescriptors&) = delete;
  FewDescriptors& operator=(const FewDescriptors&) = delete;

 private:
  rlimit saved_{};
  std::vector<int> taken_;
};

}  // namespace testkit
