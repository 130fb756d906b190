// The thermal expansion model: a mean linear expansion coefficient per material class.
#pragma once

#include "case/orifice_case.h"

namespace orifice {

// Sets `alpha` (1/deg C, single precision) to the mean linear expansion coefficient of
// `material` between 20 deg C and `temperature` (deg C), read from the material's step table:
// the first row whose upper bound is >= temperature, else the last row. A bound belongs to the
// row that ends there. A material outside 1 to 9 leaves `alpha` as it was.
void MeanExpansionCoefficient(MaterialCode material, float temperature, float& alpha);

// The temperatures `material`'s table was made for (deg C, single precision): from its lowest
// bound to its highest, and 20 deg C in any case. Inside, the coefficient follows the
// temperature row by row; outside, the first or the last row's coefficient holds however far
// off the temperature is, a value the table does not state. (20 deg C belongs to every
// table: there the expansion factor is exactly 1 whatever the coefficient, and a first
// bound above it, HC's 100, ends a row made for the room temperatures above 20.) False for a
// table of one row (TITAN: the same coefficient at every temperature) and for a material
// outside 1 to 9.
bool ExpansionTableRange(MaterialCode material, float* low, float* high);

}  // namespace orifice
