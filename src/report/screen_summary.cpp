#include "report/screen_summary.h"

#include "report/result_lines.h"

namespace orifice {

void WriteScreenSummary(RecordDevice& console, const OrificeCase& c) {
  console.WriteList();  // one empty line below the range check
  DtLine(console, c.Dt);
  BoreLines(console, c.dt, c.d20);
  BetaLine(console, c.BETA);
  ReynoldsLines(console, c.REDmax, c.REDav);
  console.WriteList();  // the pause that follows stands after one empty line
}

}  // namespace orifice
