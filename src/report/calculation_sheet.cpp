#include "report/calculation_sheet.h"

#include "report/notice_lines.h"
#include "sizing/calculate_case.h"

namespace orifice {

void WriteCalculationSheet(Io& io, OrificeCase& c, int32_t unit) {
  io.WriteRecords(unit, Layout("'0',18X,'************************************'"));
  CompleteSheetValues(c);
}

}  // namespace orifice
