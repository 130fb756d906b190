// The nine material classes of pipe and orifice plate: their codes, designations, the lines
// of the material list and the texts of the calculation sheet. Data only; the list box and
// the sheet lines are written by the dialogs and the report.
#pragma once

#include <span>
#include <string_view>

#include "case/orifice_case.h"

namespace orifice {

struct MaterialEntry {
  MaterialCode code;
  std::string_view designation;  // "SS41P", also the enumerator's name
  std::string_view list_line;    // the 44-column line of the material list box (Shift-JIS)
  std::string_view sheet_text;   // the text of the calculation sheet, "SS41P(SS41 SGP STPG etc.)"
};

// The classes in code order, codes 1 to 9.
std::span<const MaterialEntry> MaterialCatalogue();

// The entry of `code`, or null for a code outside 1 to 9 (compared as a whole 32-bit value).
const MaterialEntry* FindMaterial(MaterialCode code);

}  // namespace orifice
