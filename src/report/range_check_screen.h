// The applicability range check on the console: the boxed heading on a cleared screen and one
// legacy warning line per violated range, written from the warnings of sizing/range_warnings.h.
#pragma once

#include <string_view>

#include "console/record_device.h"
#include "sizing/range_warnings.h"

namespace orifice {

// The legacy warning text of a test, as one list-directed record holds it (Shift-JIS, its
// leading blanks included; W5 has half-width katakana).
std::string_view RangeWarningText(RangeTest test);

// ClearScreen and the boxed heading "適用範囲のチェック": a first record after an empty line,
// then four, each 6 blanks and a 29-column box line.
void RangeCheckHeading(RecordDevice& console);

// For every warning, in order: an empty record, then its text.
void WriteRangeWarnings(RecordDevice& console, const RangeWarnings& warnings);

// The whole check on the screen: the heading, then the warnings.
void WriteRangeCheck(RecordDevice& console, const RangeWarnings& warnings);

}  // namespace orifice
