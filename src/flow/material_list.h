// The material list box shown before every material prompt (the legacy routine MaterialList
// of ORFPIP).
#pragma once

#include "console/record_device.h"

namespace orifice {

// 16 box lines of 44 columns, each behind one blank, then one empty record. The caller
// clears the screen first and prompts after it.
void MaterialList(RecordDevice& out);

}  // namespace orifice
