// A calculation sheet as a printed page, and its delivery to the printer of a run with the
// screen as the fallback.
#pragma once

#include <cstdint>

#include "case/orifice_case.h"
#include "console/io.h"
#include "console/record_device.h"

namespace orifice {

// The page-eject record: carriage control "1" and no text.
void PageEject(RecordDevice& out);

// The calculation sheet of `c` followed by the page eject, to `out`: exactly the bytes a
// printer in the same line state receives (on a fresh device the first sheet of a run begins
// with one line end, a later sheet with two). Applies CompleteSheetValues to `c`.
void WriteSheetPage(RecordDevice& out, OrificeCase& c);

enum class SheetDestination { kPrinter, kScreen };

// Writes the sheet page to `unit` of `io` (0 the console, 6 the printer, connected). A sheet
// for the printer is delivered at once; when the printer cannot be opened or written, the
// sheet goes to the screen instead, followed by " プリンターに印字できません: <why>" and
// " 計算書は画面に表示しました。", and the printer's line state is as before the sheet.
// Returns where the sheet went; the caller pauses after a sheet on the screen.
SheetDestination DeliverSheet(Io& io, OrificeCase& c, int32_t unit);

}  // namespace orifice
