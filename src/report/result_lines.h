// The four result lines that the screen summary and the calculation sheet share, so that both
// show them with the same spacing. Each call is one output statement to `out` (the console,
// the printer or memory); every record has the carriage control ' '.
//
// Columns (1 = the first printed column): the symbol (Dt, dt, d20, BETA, RED) begins in
// column 36, F9.3 values lie in 44-52 with "(mm)" from column 58, the F8.5 value of BETA in
// 47-54 and the F11.1 Reynolds numbers in 40-50. Values too wide for a field print as
// asterisks.
#pragma once

#include "console/record_device.h"

namespace orifice {

// "管内径（使用状態）" and Dt (mm, F9.3): one record.
void DtLine(RecordDevice& out, float Dt);

// "絞り径（使用状態）" with dt, then "絞り径（20 DEG-C）" with d20 (mm, F9.3): two records.
void BoreLines(RecordDevice& out, float dt, float d20);

// "絞り直径比" and BETA (F8.5): one record.
void BetaLine(RecordDevice& out, float BETA);

// The pipe Reynolds numbers at maximum and average flow (F11.1): two records.
void ReynoldsLines(RecordDevice& out, float REDmax, float REDav);

}  // namespace orifice
