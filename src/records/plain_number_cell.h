// The fast path of reading a number cell: the usual cell, digits with at most one point and
// nothing else ("77.9", "1000", ".5"), in the column's own unit, read in one scan. Most cells
// of every case file are such, and reading them so takes 4 % of the instructions and more than
// 5 % of the time off a whole CSV->CSV batch run (bench/batch_bench.py; docs/batch.md, "Speed");
// every other cell takes the plain reading (ReadNumberCell, records/cell_values.h), which the
// tests hold this one to.
#pragma once

#include <string_view>

namespace orifice {

// The value of `cell` as the plain reading in the column's own unit gives it (ParseRealField's
// ShortDecimalValue): true where the cell is digits (at least one) with at most one point, the
// mantissa at most 2^24 and the decimals at most 10. False, *value untouched, for any other
// cell (a sign, a blank, an exponent, a comma, more digits).
bool ReadPlainNumberCell(std::string_view cell, float* value);

}  // namespace orifice
