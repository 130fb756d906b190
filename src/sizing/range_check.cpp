#include "sizing/range_check.h"

namespace orifice {

void RangeCheckHeading(Io& io) { io.ClearScreen(); }
void CheckApplicability(Io&, TapType, float, float, float, float) {}
void CheckVenaContracta(Io&, float, float, float) {}
void CheckRanges(Io& io, const OrificeCase&) { RangeCheckHeading(io); }

}  // namespace orifice
