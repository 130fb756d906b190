// The warnings of a sized case in words, each with the value tested and the limits it broke,
// for front ends that explain rather than repeat the console's legacy lines (results files,
// PDF pages). ASCII text; every number the shortest decimal that reads back to the same value
// (fields/number_text.h).
#pragma once

#include <string>
#include <string_view>

#include "sizing/iso5167_2003.h"
#include "sizing/range_warnings.h"

namespace orifice {

// The unit of the value a range test tests: "mm", or "" for a number without one.
std::string_view RangeTestUnit(RangeTest test);

// Appends to *out what the range warning says: "the diameter ratio BETA = 0.93 is outside 0.2
// to 0.75, the range of the discharge-coefficient equation (D and D/2, flange taps)"; the bore
// test reads "the bore at the operating temperature dt = 10 mm is below 12.5 mm, ...". Every
// such text holds a comma and no quote, carriage return or line feed.
void AppendRangeWarningWords(const RangeWarning& warning, std::string* out);

// "iso2003_beta", "iso2003_bore", "iso2003_pipe_diameter", "iso2003_reynolds".
std::string_view Limit2003Key(Limit2003 limit);
// The symbol of the quantity a limit of use holds ("beta", "d", "D", "ReD") and its unit
// ("mm", or "").
std::string_view Limit2003Symbol(Limit2003 limit);
std::string_view Limit2003Unit(Limit2003 limit);

// Appends to *out what the 2003 warning says: "the diameter ratio beta = 0.78 is outside 0.1
// to 0.75, the limits of use of ISO 5167-2:2003". A comma in every text, as above.
void AppendWarning2003Words(const Warning2003& warning, std::string* out);

}  // namespace orifice
