// Paints that one keeper puts off and a picture has painted before its pixels are next used.
#pragma once

namespace kit::display {

// Paints put off by whoever keeps them (until a frame ends, say) that write into a picture or read from
// one. The picture has them painted before anything next uses its pixels, so nobody sees or changes the
// pixels out of turn.
class PendingPaints {
 public:
  virtual void settle() = 0;

 protected:
  ~PendingPaints() = default;
};

}  // namespace kit::display
