// A code action record, as the tests and the benchmarks make their events.
#pragma once

#include <string>

#include "world/actions.h"

namespace ludora::test {

inline CAction Code(const std::string& text) {
  CAction a;
  a.kind = kActionCode;
  a.execution_type = kExecuteCode;
  a.argument_count = 1;
  a.argument_kinds = {1};
  a.argument_texts = {text};
  return a;
}

}  // namespace ludora::test
