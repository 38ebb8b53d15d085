// The audio module: the registry of every source made, played, paused, resumed and stopped one by one
// or all at once in the order they were made.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gale2d/utils/Source.hpp"

namespace gale2d::utils {

class GaleAudio {
 public:
  virtual ~GaleAudio() = default;

  // Without a source, `play` does nothing; the others act on every registered source in order.
  virtual void play(const std::shared_ptr<Source>& source = nullptr);
  virtual void pause(const std::shared_ptr<Source>& source = nullptr);
  virtual void resume(const std::shared_ptr<Source>& source = nullptr);
  virtual void stop(const std::shared_ptr<Source>& source = nullptr);
  // Registered sources whose state is "playing".
  virtual std::int32_t getSourceCount() const;
  virtual std::shared_ptr<Source> newSource(const std::any& path, const std::string& type = "stream");
  std::shared_ptr<Source> newSource(const std::string& path, const std::string& type = "stream") {
    return newSource(std::any(path), type);
  }
  std::shared_ptr<Source> newSource(const char* path, const std::string& type = "stream") {
    return path ? newSource(std::any(std::string(path)), type) : newSource(std::any(), type);
  }

  // Every source registered so far, in the order made; none is ever removed.
  std::vector<std::shared_ptr<Source>> _sources;
};

}  // namespace gale2d::utils
