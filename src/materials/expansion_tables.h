// The thermal expansion model: a mean linear expansion coefficient per material class.
#pragma once

#include "case/orifice_case.h"

namespace orifice {

// Sets `alpha` (1/deg C, single precision) to the mean linear expansion coefficient of
// `material` between 20 deg C and `temperature` (deg C), read from the material's step table:
// the first row whose upper bound is >= temperature, else the last row. A bound belongs to the
// row that ends there. A material outside 1 to 9 leaves `alpha` as it was.
void MeanExpansionCoefficient(MaterialCode material, float temperature, float& alpha);

}  // namespace orifice
