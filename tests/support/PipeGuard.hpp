// Named pipes for tests of code that must never wait on one, without letting such a wait hang the run.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testkit {

// Puts a named pipe at each path (replacing what is there) and watches them. Once `grace` has passed,
// whoever is still stuck opening one of them for reading is let go by a writer that opens the pipe and
// closes it at once (the reader then sees an empty file), and the guard remembers that it had to: a
// fault shows as a failed expectation instead of a test run that never ends.
class PipeGuard {
 public:
  explicit PipeGuard(std::vector<std::string> paths,
                     std::chrono::milliseconds grace = std::chrono::seconds(3))
      : paths_(std::move(paths)) {
    for (const std::string& path : paths_) {
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
      if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("cannot make a pipe at " + path);
    }
    watcher_ = std::thread([this, grace] { watch(grace); });
  }
  ~PipeGuard() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    watcher_.join();
  }
  PipeGuard(const PipeGuard&) = delete;
  PipeGuard& operator=(const PipeGuard&) = delete;

  // Whether some reader had to be let go: the code under test waited on a pipe.
  bool hadToRelease() const { return released_; }

 private:
  void watch(std::chrono::milliseconds grace) {
    std::unique_lock lock(mutex_);
    if (wake_.wait_for(lock, grace, [this] { return stopping_; })) return;
    do {
      // A non-blocking open for writing succeeds only while someone has the pipe open for reading.
      for (const std::string& path : paths_) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
          released_ = true;
          ::close(fd);
        }
      }
    } while (!wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stopping_; }));
  }

  std::vector<std::string> paths_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::atomic<bool> released_{false};
  std::thread watcher_;
};

}  // namespace testkit
