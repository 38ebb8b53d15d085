// Small numbers handed out to pads and fingers, the lowest free one first.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace kit::backend {

// Gives out the lowest number not in use, so that the first pad or finger is 0, the next 1, and a
// number comes free again when its owner goes away. SDL's own ids only ever grow.
template <typename Key>
class NumberPool {
 public:
  int take(const Key& key) {
    std::size_t n = 0;
    while (n < owners_.size() && owners_[n]) ++n;
    if (n == owners_.size()) owners_.emplace_back();
    owners_[n] = key;
    return int(n);
  }
  // The number `key` holds, or -1.
  int find(const Key& key) const {
    for (std::size_t n = 0; n < owners_.size(); ++n)
      if (owners_[n] && *owners_[n] == key) return int(n);
    return -1;
  }
  void release(int n) {
    if (n >= 0 && std::size_t(n) < owners_.size()) owners_[std::size_t(n)].reset();
  }
  void clear() { owners_.clear(); }

 private:
  std::vector<std::optional<Key>> owners_;
};

}  // namespace kit::backend
