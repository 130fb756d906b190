// The calculator's range warnings in words, each with the value tested and the limits it
// broke, for front ends that explain rather than repeat the console's legacy lines (results
// files, PDF pages). ASCII text.
#pragma once

#include <cstddef>
#include <string>

#include "sizing/iso5167_2003.h"
#include "sizing/range_warnings.h"

namespace orifice {

// The shortest decimal text that reads back to the same float ("0.93", "1e+08"; "nan",
// "inf" and "-inf" for the values that are not finite).
std::string ShortestDecimal(float value);

// "BETA = 0.93 is outside 0.2 to 0.75, the range of the discharge-coefficient equation
// (D and D/2, flange taps)"; the bore test reads "dt = 10 mm is below 12.5 mm, ...".
std::string RangeWarningInWords(const RangeWarning& warning);

// The shortest decimal text that reads back to the same double.
std::string ShortestDecimal(double value);

// "iso2003_beta", "iso2003_bore", "iso2003_pipe_diameter", "iso2003_reynolds".
std::string Warning2003Key(Limit2003 limit);

// "iso2003_beta: the diameter ratio beta = 0.78 is outside 0.1 to 0.75, the limits of use of
// ISO 5167-2:2003".
std::string Warning2003InWords(const Warning2003& warning);

// The same texts appended to *out, for writers that build a whole row in one buffer.
void AppendShortestDecimal(float value, std::string* out);
void AppendShortestDecimal(double value, std::string* out);
void AppendRangeWarningInWords(const RangeWarning& warning, std::string* out);
void AppendWarning2003InWords(const Warning2003& warning, std::string* out);

// The room the two writers below need at `out`: the longest text is under 230 characters, and
// a number may write some bytes past its own end.
constexpr size_t kWarningInWordsBufferSize = 256;

// The texts of RangeWarningInWords and Warning2003InWords written at `out` (room for
// kWarningInWordsBufferSize), for writers that put them straight into an output buffer;
// return the end of the text, no terminating null. Every such text holds a comma and no
// quote, carriage return or line feed.
char* WriteRangeWarningInWords(const RangeWarning& warning, char* out);
char* WriteWarning2003InWords(const Warning2003& warning, char* out);

}  // namespace orifice
