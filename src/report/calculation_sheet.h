// The calculation sheet of one sized orifice, to the printer or the screen.
#pragma once

#include "case/orifice_case.h"
#include "console/record_device.h"

namespace orifice {

// Writes the whole sheet to `out` (the console, the printer or memory; the same records on
// each): the heading box, the identification and the conditions as entered, the results, the
// check flow and the area expansion factors, all as `c` holds them (CalculateCase leaves every
// one, C and E of vena contracta taps and Qcal included). Flows and the check flow appear only
// for FlowUnit 1 (m3/h) and 2 (Kl/h), the tap positions only for D and D/2 and vena contracta
// taps. On a fresh printer the sheet is 52 printed lines (54 with tap positions), the empty first line
// and the empty last line included. The caller writes the page eject that ends it.
void WriteCalculationSheet(RecordDevice& out, const OrificeCase& c);

}  // namespace orifice
