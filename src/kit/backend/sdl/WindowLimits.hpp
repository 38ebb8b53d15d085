// How large a window the back end serves.
#pragma once

namespace kit::backend {

// The largest window the back end serves; a window made larger is made this size again. The frame sits
// unscaled at the top left, so a larger window only adds black, yet the window's memory, the stage's
// composite and the framework's canvas each grow with it by 4 bytes a pixel: where no window manager runs,
// any client may make the window 16384 pixels a side (3 GB), and near 32767 SDL's size for the window's
// memory overflows. 4096 x 2160, the widest 4K screen, holds the three to 106 MB; 4096 a side would be
// 192 MB, six times what the game needs otherwise.
inline constexpr int kMaxWindowWidth = 4096;
inline constexpr int kMaxWindowHeight = 2160;

}  // namespace kit::backend
