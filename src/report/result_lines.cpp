#include "report/result_lines.h"

namespace orifice {

// The labels are full-width: each character takes two columns, so the blank runs that follow
// them are what brings every symbol to column 36.

void DtLine(RecordDevice& out, float Dt) {
  static constexpr Layout kDtLine("' ',6X,'管内径（使用状態）',11X,'Dt',6X,F9.3,5X,'(mm)'");
  out.WriteRecords(kDtLine, {Dt});
}

void BoreLines(RecordDevice& out, float dt, float d20) {
  // The 20 deg C label holds the half-width "20 DEG-C" inside full-width parentheses (18
  // columns, as the one above); its three-letter symbol takes one blank from the gap after it.
  static constexpr Layout kBoreLines("' ',6X,'絞り径（使用状態）',11X,'dt',6X,F9.3,5X,'(mm)',/"
                                     "' ',6X,'絞り径（20 DEG-C）',11X,'d20',5X,F9.3,5X,'(mm)'");
  out.WriteRecords(kBoreLines, {dt, d20});
}

void BetaLine(RecordDevice& out, float BETA) {
  static constexpr Layout kBetaLine("' ',6X,'絞り直径比',19X,'BETA',7X,F8.5");
  out.WriteRecords(kBetaLine, {BETA});
}

void ReynoldsLines(RecordDevice& out, float REDmax, float REDav) {
  // The second label is indented by twelve blanks so that its bracket stands under the first.
  static constexpr Layout kReynoldsLines("' ',6X,'レイノルズ数（最大流量時）',3X,'RED',1X,F11.1,/"
                                         "' ',6X,'            （平均流量時）',3X,'RED',1X,F11.1");
  out.WriteRecords(kReynoldsLines, {REDmax, REDav});
}

}  // namespace orifice
