#include "report/screen_summary.h"

namespace orifice {

void WriteScreenSummary(Io& io, const OrificeCase&) {
  io.WriteList(kConsoleUnit);
  io.WriteList(kConsoleUnit);
}

}  // namespace orifice
