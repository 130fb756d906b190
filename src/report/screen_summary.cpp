#include "report/screen_summary.h"

#include "report/result_lines.h"

namespace orifice {

void WriteScreenSummary(Io& io, const OrificeCase& c) {
  io.WriteList(kConsoleUnit);  // one empty line below the range check
  DtLine(io, kConsoleUnit, c.Dt);
  BoreLines(io, kConsoleUnit, c.dt, c.d20);
  BetaLine(io, kConsoleUnit, c.BETA);
  ReynoldsLines(io, kConsoleUnit, c.REDmax, c.REDav);
  io.WriteList(kConsoleUnit);  // the pause that follows stands after one empty line
}

}  // namespace orifice
