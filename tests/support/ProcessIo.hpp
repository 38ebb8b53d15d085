// What this process has read from files so far, as the system counts it (/proc/self/io).
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace testkit {

// The count named `key` ("rchar:" bytes read, "syscr:" read calls); 0 where the system keeps none.
inline std::uint64_t processIo(const std::string& key) {
  std::ifstream io("/proc/self/io");
  std::string name;
  std::uint64_t value = 0;
  while (io >> name >> value)
    if (name == key) return value;
  return 0;
}

inline std::uint64_t bytesRead() { return processIo("rchar:"); }
inline std::uint64_t readCalls() { return processIo("syscr:"); }

}  // namespace testkit
