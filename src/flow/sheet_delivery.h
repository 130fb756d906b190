// The calculation sheet of the dialog delivered to the printer of the run, with the screen as
// the fallback: a sheet is never lost.
#pragma once

#include <cstdint>

#include "case/orifice_case.h"
#include "console/io.h"

namespace orifice {

enum class SheetDestination { kPrinter, kScreen };

// Writes the sheet page of `c` to `unit` of `io` (0 the console, 6 the printer, connected). A
// sheet for the printer is delivered at once; when the printer cannot be opened or written,
// the sheet goes to the screen instead, followed by " プリンターに印字できません: <why>" and
// " 計算書は画面に表示しました。", and the printer's line state is as before the sheet.
// Returns where the sheet went; the caller pauses after a sheet on the screen.
SheetDestination DeliverSheet(Io& io, const OrificeCase& c, int32_t unit);

}  // namespace orifice
