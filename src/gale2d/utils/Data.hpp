// Base of the framework's raw data objects; its own queries answer fixed values.
#pragma once

#include <cstdint>
#include <string>

#include "gale2d/utils/Object.hpp"

namespace gale2d::utils {

class Data : public Object {
 public:
  std::string type() const override { return "gale2d.utils.Data"; }

  virtual const void* getPointer() const { return nullptr; }
  virtual std::int32_t getSize() const { return 0; }
  virtual std::string getString() const { return ""; }
};

}  // namespace gale2d::utils
