// Cursor construction from an image path or from any other source.
#include "gale2d/utils/Cursor.hpp"

#include "gale2d/Gale.hpp"
#include "gale2d/utils/GaleGraphics.hpp"

namespace gale2d::utils {

Cursor::Cursor(const std::string& path, double hotx, double hoty)
    : _image(Gale::graphics->newImage(path)), _hotx(hotx), _hoty(hoty), _type("image") {}

Cursor::Cursor(const std::shared_ptr<Object>&, double hotx, double hoty) : _hotx(hotx), _hoty(hoty) {}

}  // namespace gale2d::utils
