#include "materials/expansion_tables.h"

namespace orifice {

void MeanExpansionCoefficient(MaterialCode, float, float&) {}

}  // namespace orifice
