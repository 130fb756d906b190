#include "report/sheet_page.h"

#include <string>

#include "report/calculation_sheet.h"

namespace orifice {

void PageEject(RecordDevice& out) {
  static constexpr Layout kPageEject("'1'");
  out.WriteRecords(kPageEject);
}

void WriteSheetPage(RecordDevice& out, OrificeCase& c) {
  WriteCalculationSheet(out, c);
  PageEject(out);
}

// A printer that cannot take the sheet loses nothing: the message stands after the sheet,
// next to the pause that follows, so that it is not scrolled away.
SheetDestination DeliverSheet(Io& io, OrificeCase& c, int32_t unit) {
  WriteSheetPage(io.Unit(unit), c);
  if (unit == kConsoleUnit) return SheetDestination::kScreen;
  std::string printer_error;
  if (io.CommitPrinter(&printer_error)) return SheetDestination::kPrinter;
  RecordDevice& console = io.Unit(kConsoleUnit);
  WriteSheetPage(console, c);
  console.WriteList({" プリンターに印字できません: ", printer_error});
  console.WriteList({" 計算書は画面に表示しました。"});
  return SheetDestination::kScreen;
}

}  // namespace orifice
