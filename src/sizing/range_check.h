// The applicability range check: a heading box and one warning per violated range, on the
// console. It changes nothing in the case.
#pragma once

#include "case/orifice_case.h"
#include "console/io.h"

namespace orifice {

// ClearScreen and the boxed heading "適用範囲のチェック".
void RangeCheckHeading(Io& io);
// The four tests of corner, D and D/2 and flange taps, in order; each failure writes an
// empty record and its warning. A NaN fails every test.
void CheckApplicability(Io& io, TapType ITAP, float Dt, float dt, float BETA, float REDav);
// The three tests of vena contracta taps, in order.
void CheckVenaContracta(Io& io, float D20, float BETA, float REDav);
// The whole check of the case: the heading, then the tests of its tap type.
void CheckRanges(Io& io, const OrificeCase& c);

}  // namespace orifice
