// The warnings of a sized case in words, each with the value tested and the limits it broke,
// for front ends that explain rather than repeat the console's legacy lines (results files,
// PDF pages), as an engineer reads them: the quantity by its name and the sheet's symbol, the
// value rounded to the digits the sheet shows it with (a quantity the sheet does not show, to
// 4 significant digits), its unit, and the limit it broke with whose range it is. ASCII text,
// numbers in fixed notation (fields/number_text.h), never with an exponent.
#pragma once

#include <string>
#include <string_view>

#include "sizing/iso5167_2003.h"
#include "sizing/range_warnings.h"

namespace orifice {

// The unit of the value a range test tests: "mm", or "" for a number without one.
std::string_view RangeTestUnit(RangeTest test);

// Appends to *out what the range warning says: "diameter ratio BETA = 0.93000, above 0.75 (ISO
// 5167-1 range)", "bore dt = 10.000 mm, below 12.5 mm (ISO 5167-1 range)", "pipe diameter D20
// = 40.00 mm, below 50 mm (range of the vena contracta method)". Limits have 4 significant
// digits without trailing zeros; where value and limit would read the same, the limit and
// then the value are given up to 5 digits more. A value that is not a number reads "..., not within 0.2 to 0.75 (...)".
// Every such text holds a comma and no quote, carriage return or line feed.
void AppendRangeWarningWords(const RangeWarning& warning, std::string* out);

// "iso2003_beta", "iso2003_bore", "iso2003_pipe_diameter", "iso2003_reynolds".
std::string_view Limit2003Key(Limit2003 limit);
// The symbol of the quantity a limit of use holds ("beta", "d", "D", "ReD") and its unit
// ("mm", or "").
std::string_view Limit2003Symbol(Limit2003 limit);
std::string_view Limit2003Unit(Limit2003 limit);

// Appends to *out what the 2003 warning says: "diameter ratio beta = 0.7800, above 0.75 (ISO
// 5167-2:2003 limit of use)", the value to 4 significant digits. A comma in every text, as
// above.
void AppendWarning2003Words(const Warning2003& warning, std::string* out);

}  // namespace orifice
