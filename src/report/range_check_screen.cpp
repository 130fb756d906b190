#include "report/range_check_screen.h"

namespace orifice {

std::string_view RangeWarningText(RangeTest test) {
  switch (test) {
    case RangeTest::kW1PipeDiameter: return "      管内径(Dt)が適用範囲を満足しません";
    case RangeTest::kW2Bore: return "      絞り径(dt)が適用範囲を満足しません";
    case RangeTest::kW3CornerBeta: return "       BETA が適用範囲を満足しません";  // seven blanks
    case RangeTest::kW4Beta: return "      BETA が適用範囲を満足しません";         // six blanks
    // Half-width katakana and middle dot, one byte each.
    case RangeTest::kW5Reynolds: return "      Red(ﾚｲﾉﾙｽﾞ･ｽｳ)が適用範囲を外れています。";
    case RangeTest::kV1PipeDiameter: return "      管内径が範囲を外れています。";
    case RangeTest::kV2Beta: return "      Beta が範囲を外れています。";
    case RangeTest::kV3Reynolds: return "      レイノズル数が範囲を外れています。";
  }
  return {};
}

void RangeCheckHeading(RecordDevice& console) {
  ClearScreen(console);
  console.WriteRecords(Layout("'0',6X,'*****************************'/"
                              "' ',6X,'*                           *'/"
                              "' ',6X,'*     適用範囲のチェック    *'/"
                              "' ',6X,'*                           *'/"
                              "' ',6X,'*****************************'"));
}

void WriteRangeWarnings(RecordDevice& console, const RangeWarnings& warnings) {
  // Each warning stands after an empty line.
  for (const RangeWarning& warning : warnings) {
    console.WriteList();
    console.WriteList({RangeWarningText(warning.test)});
  }
}

void WriteRangeCheck(RecordDevice& console, const RangeWarnings& warnings) {
  RangeCheckHeading(console);
  WriteRangeWarnings(console, warnings);
}

}  // namespace orifice
