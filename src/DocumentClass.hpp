// The start-up fallback when no entry operation exists; this program always has one.
#pragma once

#include "Main.hpp"

class DocumentClass : public Main {
 public:
  DocumentClass() : Main() {}
};
