// The calculation sequence: the bore sized so that Qnmax passes at DP.
#pragma once

#include "case/orifice_case.h"

namespace orifice {

// Overwrites every result field of `c` from its inputs (every stored value rounded to float,
// every formula evaluated in long double in the order written), and ends with
// CompleteSheetValues: the case comes back with every value its calculation sheet shows. XU
// and XD are left alone for tap types 1 and 3. Never fails: inputs without a real result
// (REDav 0, BETA2 of 1 or more) compute on with IEEE infinities and NaN. A tap type outside
// 1 to 4, which the dialogs never store, runs neither coefficient equation: BETA and the
// coefficients keep their values and the later steps use them.
void CalculateCase(OrificeCase& c);

// The pipe Reynolds number of the sheet at the flow Qn (m3/h at the reference state):
// Qn x GAMMAn x 354 / (Dt x IITA), stored to single, then cut to 10 x trunc(value / 10).
// GAMMAn kg/m3, Dt mm, IITA cP.
float PipeReynoldsNumber(float Qn, float GAMMAn, float Dt, float IITA);

// Sets C = 0.6 and E = 1/sqrt(1 - BETA2^2) for tap type 4, and Qcal (m3/h) for every case:
// the values that only the calculation sheet shows, from the stored results. The last step
// of CalculateCase; exposed for a case whose results were set some other way. Reads only
// stored fields, so applying it again changes nothing.
void CompleteSheetValues(OrificeCase& c);

}  // namespace orifice
