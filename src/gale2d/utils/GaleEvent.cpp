// Quitting the program.
#include "gale2d/utils/GaleEvent.hpp"

#include "gale2d/Gale.hpp"
#include "kit/system/System.hpp"

namespace gale2d::utils {

void GaleEvent::quit() {
  if (Gale::quit) Gale::quit();
  kit::system::System::exit(0);
}

}  // namespace gale2d::utils
