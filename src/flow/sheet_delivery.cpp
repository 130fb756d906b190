#include "flow/sheet_delivery.h"

#include <string>

#include "report/sheet_page.h"

namespace orifice {

// A printer that cannot take the sheet loses nothing: the message stands after the sheet,
// next to the pause that follows, so that it is not scrolled away.
SheetDestination DeliverSheet(Io& io, const OrificeCase& c, int32_t unit) {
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
