// Exact decimal digits of a single-precision value, apart from any field layout.
#pragma once

#include <string>

namespace orifice {

// value = 0.<digits> x 10^exponent exactly; digits has no leading or trailing zero and is
// empty for zero. A float has at most 112 significant decimal digits.
struct ExactDecimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

// The exact expansion of a finite float (no rounding at all).
ExactDecimal ExpandExactly(float value);

// Rounds the expansion half up (next digit 5 or more) so that its last kept digit stands at
// the power of ten `last_position`; digits below it are dropped. The result may gain a digit
// by carry (0.<999> -> 0.<1> x 10^(e+1)) and is zero (empty digits) when nothing is kept.
ExactDecimal RoundHalfUpAt(const ExactDecimal& value, int last_position);

}  // namespace orifice
