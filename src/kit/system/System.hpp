// Process-level services of the kit.
#pragma once

namespace kit::system {

class System {
 public:
  System() = delete;

  // Ends the process with `code` at once, after flushing the standard output; does not return.
  [[noreturn]] static void exit(int code);
};

}  // namespace kit::system
