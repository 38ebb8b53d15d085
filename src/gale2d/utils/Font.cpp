// Fonts loaded through the asset facade.
#include "gale2d/utils/Font.hpp"

#include "kit/Assets.hpp"

namespace gale2d::utils {

Font::Font(const std::string& path, double size) : _kitFont(kit::Assets::getFont(path)), _size(size) {}

Font::Font(std::nullptr_t, double size) : _size(size) {}

}  // namespace gale2d::utils
