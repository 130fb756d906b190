// The two notice lines chosen at deployment, as lines of the 36-column banner and sheet boxes.
#pragma once

#include <string>

namespace orifice {

// "*", three blanks, notice text `index` (1 or 2), blanks up to column 35, "*" in column 36.
std::string NoticeBoxLine(int index);

}  // namespace orifice
