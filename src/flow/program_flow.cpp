#include "flow/program_flow.h"

#include "flow/condition_entry.h"
#include "flow/data_change.h"
#include "flow/questions.h"
#include "flow/sheet_delivery.h"
#include "report/notice_lines.h"
#include "report/range_check_screen.h"
#include "report/screen_summary.h"
#include "sizing/calculate_case.h"
#include "sizing/range_warnings.h"

namespace orifice {
namespace {

enum class Step { kStart, kCalculation, kReport };

// Both menus offer choices 1 to 3.
constexpr CodeRange kMenuRange{1, 3};

constexpr Layout kBanner(
    "'0************************************',/"
    "' *                                  *',/"
    "' *   「オリフィスの絞り径」の計算   *',/"
    "' *   （液体）(基準換算)  Ver 4.61   *',/"
    "' ',A36,/"
    "' ',A36,/"
    "' *                                  *',/"
    "' ************************************'");

constexpr Layout kNextActionMenu(
    "'0*********************************',/"
    "' *     つぎの処理のメニュ−　    *',/"
    "' *********************************',/"
    "' *    1･･･処　理を継続する。 　  *',/"
    "' *    2･･･つぎの計算をする。     *',/"
    "' *    3･･･再計算（デ−タ変更）   *',/"
    "' *********************************',/");

constexpr Layout kEndMenu(
    "'0*******************************',/"
    "' *                             *',/"
    "' *  1･･･再計算 ( デ−タ入力 )  *',/"
    "' *  2･･･つぎの計算をする       *',/"
    "' *  3･･･終　　了               *',/"
    "' *                             *',/"
    "' *******************************',/");

// `print_choice`: 1 the sheet to the printer, 2 to the screen; asked anew with every new
// calculation, kept through data changes.
RunStatus Start(Io& io, OrificeCase& c, int32_t& print_choice) {
  io.ClearScreen();
  io.WriteRecords(kConsoleUnit, kBanner, {NoticeBoxLine(1), NoticeBoxLine(2)});
  do {
    io.WriteRecords(kConsoleUnit, Layout("'0計算結果は、プリンターに印字しますか？'"));
    io.WriteRecords(kConsoleUnit, Layout("' ( 1...印字する　2...印字しない。): ',\\"));
    ORIFICE_RETURN_IF_ENDED(io.ReadInteger(&print_choice));
  } while (!kPrintChoiceRange.Accepts(print_choice));
  return ConditionEntry(io, c);
}

RunStatus Calculate(Io& io, OrificeCase& c) {
  CalculateCase(c);
  WriteRangeCheck(io.Unit(kConsoleUnit), CheckRanges(c));
  WriteScreenSummary(io.Unit(kConsoleUnit), c);
  return io.PauseRun();
}

RunStatus ChangeData(Io& io, OrificeCase& c) {
  return RCORKL(io, c.PipeMaterial, c.OrificeMaterial, c.FlowUnit, c.Qnmax, c.Qnav, c.QnmaxKl,
                c.QnavKl, c.DP, c.D20);
}

// The sheet to the printer or the screen; a sheet on the screen is followed by the key pause.
RunStatus Report(Io& io, const OrificeCase& c, int32_t print_choice) {
  int32_t ReportUnit = kConsoleUnit;
  if (print_choice == 1) {
    ReportUnit = kPrinterUnit;
    io.ConnectPrinter(kPrinterUnit);
    io.WriteRecords(kConsoleUnit, Layout("' 用紙をセットしてください： ',\\"));
    ORIFICE_RETURN_IF_ENDED(io.PauseRun());
  }
  io.ClearScreen();
  if (DeliverSheet(io, c, ReportUnit) == SheetDestination::kScreen) {
    ORIFICE_RETURN_IF_ENDED(io.PauseRun(" キーをどれか押して下さい。 "));
  }
  return RunStatus::GoOn();
}

}  // namespace

RunStatus RunCalculator(Io& io, OrificeCase& c) {
  Step step = Step::kStart;
  int32_t print_choice = 0;
  while (true) {
    if (step == Step::kStart) {
      ORIFICE_RETURN_IF_ENDED(Start(io, c, print_choice));
      step = Step::kCalculation;
    }
    if (step == Step::kCalculation) {
      ORIFICE_RETURN_IF_ENDED(Calculate(io, c));
      io.ClearScreen();
      io.WriteRecords(kConsoleUnit, kNextActionMenu);
      int32_t choice = 0;
      ORIFICE_RETURN_IF_ENDED(
          AskChoice(io, Layout("' 番号(1 ･･･ 3)を選んでください: ',\\"), kMenuRange, &choice));
      if (choice == 2) {
        step = Step::kStart;
        continue;
      }
      if (choice == 3) {
        ORIFICE_RETURN_IF_ENDED(ChangeData(io, c));
        continue;
      }
      step = Step::kReport;
    }
    ORIFICE_RETURN_IF_ENDED(Report(io, c, print_choice));
    io.ClearScreen();
    io.WriteRecords(kConsoleUnit, kEndMenu);
    int32_t choice = 0;
    ORIFICE_RETURN_IF_ENDED(
        AskChoice(io, Layout("' 番号 (1･･･3) を選んで下さい。: ',\\"), kMenuRange, &choice));
    if (choice == 1) {
      ORIFICE_RETURN_IF_ENDED(ChangeData(io, c));
      step = Step::kCalculation;
    } else if (choice == 2) {
      step = Step::kStart;
    } else {
      return io.StopRun();
    }
  }
}

}  // namespace orifice
