// The shortest decimal that reads back to the same float or double: the characters of
// std::to_chars(first, last, value) with neither format nor precision, written without its
// detours (the results files print some fifty of these a record).
#pragma once

#include <cstddef>

namespace orifice {

// The room either function needs at `out`: the longest text is 24 characters
// ("-2.2250738585072014e-308"), and some bytes after the text's end may be written over.
constexpr size_t kShortestDecimalBufferSize = 48;

// Writes `value` at `out` (room for kShortestDecimalBufferSize) and returns the end of the
// text, no terminating null. The text is that of std::to_chars of libstdc++: the fewest
// significant digits that read back to `value` (the nearest such, an exact tie to the even
// digit), in fixed notation unless scientific ("1.5e-07", "1e+22": an exponent of at least
// two digits) is shorter, fixed on a tie; a whole number in fixed notation is the value's
// exact integer; "-0", "inf", "-inf", "nan" and "-nan" for the values that are no number.
char* WriteShortestDecimal(float value, char* out);
char* WriteShortestDecimal(double value, char* out);

}  // namespace orifice
