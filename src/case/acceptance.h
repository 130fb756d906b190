// The acceptance rules of the dialogs, stated once: what the condition entry and data change
// dialogs accept is what a case file may hold too.
#pragma once

#include <cstdint>

namespace orifice {

// Flows, densities, pressure, viscosity, pipe diameter and differential pressure must be
// greater than 0: a strict test of the single-precision value, so 0, -0 and NaN are refused.
// The temperature is not tested at all.
constexpr bool IsAcceptedPositive(float value) { return value > 0.0f; }

// A code range, both bounds included, tested on the whole 32-bit value.
struct CodeRange {
  int32_t low;
  int32_t high;
  constexpr bool Accepts(int32_t value) const { return value >= low && value <= high; }
};

inline constexpr CodeRange kPrintChoiceRange{1, 2};  // 1 printer, 2 screen
inline constexpr CodeRange kTapTypeRange{1, 4};      // TapType
inline constexpr CodeRange kFlowUnitRange{1, 2};     // FlowUnit
inline constexpr CodeRange kMaterialCodeRange{1, 9}; // MaterialCode

}  // namespace orifice
