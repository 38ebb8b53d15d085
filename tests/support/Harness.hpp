// A fresh headless kit and framework per test: boot, step frames, script input, read pixels and traces.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/backend/headless/HeadlessBackend.hpp"

namespace testkit {

// Resets the framework, the game and the asset registry, so a test starts from nothing.
void resetFramework();

class Harness {
 public:
  Harness();
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  // Opens the 800 x 480 stage as the game asks for it and runs `ready` inside it.
  void boot(const std::function<void()>& ready);
  // Starts the real program, told that it runs from the game folder beside the built assets, or from
  // `folder` (which then holds the manifest and assets it reads).
  void bootGame();
  void bootGame(const std::string& folder);
  void frames(int count = 1);

  kit::backend::HeadlessBackend& input() { return *backend_; }
  std::uint32_t screenPixel(int x, int y) const;
  std::uint32_t canvasPixel(int x, int y) const;
  const std::vector<std::string>& traces() const { return traces_; }
  // Trace messages without their "file:line: " prefix.
  std::vector<std::string> traceMessages() const;

 private:
  kit::backend::HeadlessBackend* backend_;
  std::vector<std::string> traces_;
};

}  // namespace testkit
