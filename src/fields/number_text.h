// The numbers of the file front ends as text: the shortest decimal of a result or a limit,
// printf's fixed and significant-digit forms of the sheets and the messages, and a signed
// percentage. Each is written into a buffer, appended to a string or (the shortest decimal,
// for writers that build a row in place) written at a pointer. ASCII text, the same in any
// locale and on every system: the digits are exact, not the C library's.
#pragma once

#include <cstddef>
#include <string>

#include "fields/shortest_decimal.h"

namespace orifice {

// The room WriteShortestNumber needs at `out`; some bytes after the text's end may be
// written over.
constexpr size_t kShortestNumberBufferSize = kShortestDecimalBufferSize;

// The shortest decimal that reads back to the same value ("0.93", "1e+08", "-0",
// "123456792"): WriteShortestDecimal's text for every value but NaN, which is "nan" whatever
// its sign; "inf" and "-inf" for the infinities. Writes at `out` (room for
// kShortestNumberBufferSize) and returns the end of the text, no terminating null.
char* WriteShortestNumber(float value, char* out);
char* WriteShortestNumber(double value, char* out);

// The same text appended to *out.
void AppendShortestNumber(float value, std::string* out);
void AppendShortestNumber(double value, std::string* out);

// printf's "%.*f" with `decimals` >= 0: the value correctly rounded to that many decimals,
// an exact tie to the even digit ("0.12" for 0.125 and 2 decimals, "4" for 3.5 and none);
// no point for no decimals; every digit of the whole part ("100000000000000000000.0" for
// 1e20); a minus sign on any value whose sign bit is set, also where it rounds to zero
// ("-0.00"); "nan", "-nan", "inf", "-inf" for the values that are no number.
void AppendFixed(double value, int decimals, std::string* out);

// printf's "%.*g" with `digits` significant digits (0 is taken as 1): the value correctly
// rounded to that many (a tie to even), then in fixed notation when the decimal exponent X of
// the rounded value has -4 <= X < digits, else in scientific ("1.234568e+07", an exponent of
// at least two digits), with the trailing zeros of the fraction and a bare point removed
// ("0.5", "1e+20"); "-0", "nan", "-nan", "inf", "-inf" as printf writes them. A float's "%.7g"
// is that of the float as a double.
void AppendSignificant(double value, int digits, std::string* out);

// The value rounded to `digits` significant digits (0 is taken as 1), always in fixed
// notation, never with an exponent: "0.9026", "228800", "100000000", "0.0001234" for 4
// digits. The decimals are those the rounded value's significant digits need (a carry counts:
// 9999.6 gives "10000"), so the text is AppendFixed's at that many decimals; with
// `trim_zeros` the zeros that end the decimals go, and a bare point with them ("0.75" rather
// than "0.7500", "50" rather than "50.00"). Zero is "0"; "nan", "inf", "-inf" as AppendFixed.
void AppendSignificantFixed(double value, int digits, bool trim_zeros, std::string* out);

// printf's "%+.*f%%": AppendFixed's text after a "+" for a value whose sign bit is clear
// ("+0.000%", "-0.000%" for -0, "+inf%", "+nan%"), then "%".
void AppendSignedPercent(double value, int decimals, std::string* out);

}  // namespace orifice
