#include "report/sheet_page.h"

#include "report/calculation_sheet.h"

namespace orifice {

void PageEject(RecordDevice& out) {
  static constexpr Layout kPageEject("'1'");
  out.WriteRecords(kPageEject);
}

void WriteSheetPage(RecordDevice& out, const OrificeCase& c) {
  WriteCalculationSheet(out, c);
  PageEject(out);
}

}  // namespace orifice
