// Compiled with the execution character set UTF-8 (CMakeLists.txt): C++20's <chrono> holds a
// "\u00b5s" that Shift-JIS cannot write. This file has no text of its own.
#include <chrono>

#include "batch/batch_summary.h"

namespace orifice {

SecondsClock SteadySeconds() {
  return [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  };
}

}  // namespace orifice
