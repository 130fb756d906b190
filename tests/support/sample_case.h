// Test support: a sized case whose sheet tests can print: water at 80 deg C in a 4-inch
// steel pipe, a stainless plate, with 20-byte texts that fill their fields.
#pragma once

#include <string_view>

#include "case/orifice_case.h"

namespace orifice::testing {

// A 20-byte text: `text` padded with blanks (cut at 20 bytes).
Text20 MakeText20(std::string_view text);

// The conditions of the case above, as the dialog stores them, without its texts and not yet
// calculated: tap arrangement `ITAP`, 50 and 37.5 m3/h, 972 and 1000 kg/m3, 80 deg C, 0.36
// cP, an SS41P pipe of 102.3 mm, a SUS304 plate, 2500 mmH2O.
OrificeCase WaterConditions(TapType ITAP);

// The case above for tap arrangement `ITAP`, calculated (CalculateCase), TagNo `tag`.
OrificeCase SampleCase(TapType ITAP, std::string_view tag = "FT-0001-ORIFICE-PLAT");

}  // namespace orifice::testing
