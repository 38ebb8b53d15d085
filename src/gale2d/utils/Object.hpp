// Base of every object the framework hands to a game: it can name its own type.
#pragma once

#include <string>

namespace gale2d::utils {

class Object {
 public:
  virtual ~Object() = default;

  // The dotted name of the most derived class, e.g. "gale2d.utils.Image".
  virtual std::string type() const { return "gale2d.utils.Object"; }
  // No object claims any type name, not even its own.
  virtual bool typeOf(const std::string&) const { return false; }
};

}  // namespace gale2d::utils
