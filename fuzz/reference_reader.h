// A second, deliberately plain reading of the answer fields, written from the field rules
// alone and sharing no code with the program's reader: the fuzz target holds the two
// against each other. It is slow (regular expressions, exact big-integer comparisons) and
// meant only for the short fields of the program's layouts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fuzzref {

enum class Outcome { kOk, kNotInteger, kIntegerOverflow, kNotReal, kRealOverflow };

struct IntegerReading {
  Outcome outcome = Outcome::kOk;
  int32_t value = 0;
};
struct RealReading {
  Outcome outcome = Outcome::kOk;
  float value = 0;
};

// The numeric field of w columns starting at byte *pos of `line`: w bytes or fewer where the
// line ends; a comma ends it early and is skipped. Moves *pos past it.
std::string CutNumericField(std::string_view line, size_t* pos, int w);
// The text field: the next w bytes as they stand. Moves *pos past it.
std::string CutTextField(std::string_view line, size_t* pos, int w);

IntegerReading ReadIntegerField(std::string_view field);
// d implied decimals apply when the field has no decimal point.
RealReading ReadRealField(std::string_view field, int d);
// The 20-byte text: the field's bytes padded with blanks.
std::string StoreText20(std::string_view field);

// The nearest float to digits × 10^exponent (ties to even), digits a string of decimal
// digits; sets *overflow when the exact value exceeds the largest float.
float NearestFloat(std::string_view digits, long long exponent, bool* overflow);

}  // namespace fuzzref
