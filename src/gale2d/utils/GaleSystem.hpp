// The system module: facts about the platform, answered with fixed values where it cannot serve them.
#pragma once

#include <string>

namespace gale2d::utils {

class GaleSystem {
 public:
  virtual ~GaleSystem() = default;

  virtual bool isAccelerometerSupported() const;
  // There is no clipboard access: text set is dropped and the clipboard always reads empty.
  virtual void setClipboardText(const std::string&) {}
  virtual std::string getClipboardText() const { return ""; }
  virtual std::string getOS() const { return "Windows"; }
};

}  // namespace gale2d::utils
