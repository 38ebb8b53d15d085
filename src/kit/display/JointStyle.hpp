// How the corners of an outline are joined.
#pragma once

namespace kit::display {

enum class JointStyle { ROUND, MITER, BEVEL };

}  // namespace kit::display
