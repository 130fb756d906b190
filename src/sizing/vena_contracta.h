// Vena contracta taps: the flow-coefficient equation solved for the diameter ratio, and the
// downstream tap position.
#pragma once

#include "case/orifice_case.h"

namespace orifice {

// Finds BETA such that ALPHA x BETA^2 = AB2 by exactly ten fixed-point passes from the ratio
// at which a discharge coefficient of 0.6 would meet AB2, and writes BETA, BETA2 and ALPHA of
// `c` (ALPHA of the ninth pass's BETA, BETA and BETA2 from that ALPHA). C and E are left
// alone. Dt in mm. REDav of 0, or an AB2 too large for any real bore, end in whatever IEEE
// values the passes reach (BETA2 above 1, inf, NaN).
void VenaContractaCoefficient(float REDav, float Dt, float AB2, OrificeCase& c);

// ALPHA of the flow-coefficient equation at a diameter ratio BETA held as a float (BETA^2
// formed and stored to single; the pass constants and every power as in the sizing passes),
// rounded to single. Dt in mm. Used to rate a given bore.
float VenaContractaFlowCoefficient(float REDav, float Dt, float BETA);

// The downstream tap distance over the pipe diameter at BETA, on the straight line between
// the two neighbouring rows of the 16-row table (BETA 0.10 to 0.85); below 0.10 the line of
// the first two rows and above 0.85 the line of the last two rows is extended. A NaN gives NaN.
float VenaContractaTapRatio(float BETA);

}  // namespace orifice
