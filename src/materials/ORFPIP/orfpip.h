// The material catalogue on screen and sheet: the material list box and the two sheet lines.
#pragma once

#include <cstdint>

#include "case/orifice_case.h"
#include "console/io.h"

namespace orifice {

// The material list: 16 box lines of 44 columns, each behind one blank, then one empty
// record, as one output statement to `unit`. The caller clears the screen and prompts.
void MaterialList(Io& io, int32_t unit);

// One sheet record: six blanks, the label, thirteen blanks and the sheet text of `material`.
// Nothing at all for a code outside 1 to 9.
void PipeMaterialLine(Io& io, int32_t unit, MaterialCode material);
void OrificeMaterialLine(Io& io, int32_t unit, MaterialCode material);

}  // namespace orifice
