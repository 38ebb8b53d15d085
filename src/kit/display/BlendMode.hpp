// How a painted image combines with the pixels under it.
#pragma once

namespace kit::display {

enum class BlendMode { NORMAL, ADD, ALPHA, SUBTRACT, MULTIPLY };

}  // namespace kit::display
