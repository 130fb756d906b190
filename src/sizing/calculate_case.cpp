#include "sizing/calculate_case.h"

namespace orifice {

void CalculateCase(OrificeCase&) {}
void CompleteSheetValues(OrificeCase&) {}

}  // namespace orifice
